#include "EngineFixture.h"
#include "MessagePump.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

//==============================================================================
/*
    Heap allocations made by the thread that counts. The sanitizers bring
    their own allocator, so the counter exists only in plain builds.

    The malloc family is replaced rather than operator new alone: the
    framework's arrays and messages call malloc and realloc directly, and the
    standard operator new lands in malloc too. Each replacement hands on to
    the C library's own allocator.
*/
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define TAVIK_COUNTS_ALLOCATIONS 0
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define TAVIK_COUNTS_ALLOCATIONS 0
 #endif
#endif

#ifndef TAVIK_COUNTS_ALLOCATIONS
 #define TAVIK_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    thread_local bool countingAllocations = false;
    thread_local long allocationsCounted = 0;

    inline void noteAllocation() noexcept
    {
        if (countingAllocations)
            ++allocationsCounted;
    }
}

#if TAVIK_COUNTS_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)                  { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)    { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* block, size_t size)    { noteAllocation(); return __libc_realloc (block, size); }
    void* memalign (size_t alignment, size_t size)        { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size)   { noteAllocation(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
#endif

namespace
{
using RealtimeFixture = EngineTest;

juce::MidiBuffer blockOf (const std::vector<Step>& steps)
{
    juce::MidiBuffer midi;
    int position = 0;

    for (const auto& step : steps)
        midi.addEvent (step.midi, position++);

    return midi;
}

// The mono, poly, controller and wheel traffic the counting test plays,
// block by block, with the settings made between the blocks.
struct Phase
{
    std::vector<Step> settings;
    std::vector<std::vector<Step>> blocks;
};

std::vector<Phase> realtimeTraffic()
{
    std::vector<Step> everyController, wheelSweep;

    for (int controller : { 7, 74, 71, 73, 75, 76, 72, 77, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                            78, 79, 70, 85, 86, 87, 88, 89, 90, 1, 64, 123 })
        for (int value : { 0, 64, 127, 64 })
            everyController.push_back (cc (controller, value));

    for (int position : { 8192, 16383, 0, 4000, 12000, 8192 })
        wheelSweep.push_back (wheel (position));

    const std::vector<std::vector<Step>> monoPlaying
    {
        { on (60, 127), on (64, 64), on (67, 5), off (64), off (60), on (72, 90), on (72, 30) },
        { off (72), off (67), off (72), on (55, 100), on (55, 0), on (107, 77), off (107) },
    };

    return
    {
        { { set ("VelVol", 1) },                                 monoPlaying },
        { { set ("LegatoMode", 1), set ("NotePriorityMode", 1) }, monoPlaying },
        { { set ("LegatoMode", 2), set ("NotePriorityMode", 2) }, monoPlaying },
        { { set ("ModeButton", 1) },
          { { on (60, 127), on (62, 64), on (64, 4), on (65, 100), on (60, 50) },
            { off (62), off (60), on (67), off (65), off (60), off (64), off (67) } } },
        { {}, { everyController, wheelSweep } },
        { { set ("LinkButton", 1), set ("ModeButton", 0) },
          { everyController, { on (69), wheel (16383), cc (74, 10), off (69) } } },
    };
}

TEST_F (RealtimeFixture, AudioThreadDoesNotAllocate)
{
   #if ! TAVIK_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "the sanitizers own the allocator";
   #endif

    long allocations = 0;
    int blocksPlayed = 0;

    for (const auto& phase : realtimeTraffic())
    {
        run (phase.settings);

        std::vector<juce::MidiBuffer> buffers;
        for (const auto& block : phase.blocks)
            buffers.push_back (blockOf (block));

        juce::AudioBuffer<float> audio (2, blockSize);

        std::thread audioThread ([&]
        {
            for (auto& midi : buffers)
            {
                allocationsCounted = 0;
                countingAllocations = true;
                processor->processBlock (audio, midi);
                countingAllocations = false;

                allocations += allocationsCounted;
                ++blocksPlayed;
            }
        });

        audioThread.join();
    }

    EXPECT_EQ (blocksPlayed, 12);
    EXPECT_EQ (allocations, 0);
}

//==============================================================================
// Bits 1, 2, 4, 8 of a four-switch chip field, from its switches in order.
int fieldOf (const bool (&switches)[4])
{
    return (switches[0] ? 1 : 0) | (switches[1] ? 2 : 0) | (switches[2] ? 4 : 0) | (switches[3] ? 8 : 0);
}

// Once every thread is quiet, the chip's register parts hold what the
// processor's settings say: no change was lost between the threads.
void expectChipHoldsTheSettings (TavikAudioProcessor& p)
{
    const juce::ScopedLock sl (p.engineLock);
    const auto chip = p.getHardSIDDevice()->getShadow();

    EXPECT_EQ (chip[0].volumeNibble, p.volume);
    EXPECT_EQ (chip[0].modeNibble, fieldOf (p.filterMode));
    EXPECT_EQ (chip[0].routingNibble, fieldOf (p.filterRouting));
    EXPECT_EQ (chip[0].resonanceNibble, p.filterResonance);
    EXPECT_EQ (chip[0].cutoffHi << 3 | chip[0].cutoffLo, p.filterCutoff);

    for (int v = 0; v < TavikAudioProcessor::numVoices; ++v)
    {
        SCOPED_TRACE ("voice " + std::to_string (v + 1));
        EXPECT_EQ (chip[(size_t) v].waveNibble, fieldOf (p.waveformOn[v]));
        EXPECT_EQ (chip[(size_t) v].controlBits & 0x06, (p.syncOn[v] ? 0x02 : 0) | (p.ringModOn[v] ? 0x04 : 0));
        EXPECT_EQ (chip[(size_t) v].attackNibble, p.attack[v]);
        EXPECT_EQ (chip[(size_t) v].decayNibble, p.decay[v]);
        EXPECT_EQ (chip[(size_t) v].sustainNibble, p.sustain[v]);
        EXPECT_EQ (chip[(size_t) v].releaseNibble, p.release[v]);
        EXPECT_EQ (chip[(size_t) v].pw, p.pulseWidth[v]);
    }
}

// The engine's copy of a parameter, in the parameter's units (a switch as 0
// or 1): what the dispatch stores for each ID. The reset and init buttons
// keep no copy.
std::optional<float> engineCopyOf (const TavikAudioProcessor& p, const juce::String& id)
{
    using Read = float (*) (const TavikAudioProcessor&, int);

    // IDs that end in a voice number 1..3, or name one of four switches.
    static const std::pair<const char*, Read> perVoice[]
    {
        { "AttAck",  [] (auto& q, int v) { return (float) q.attack[v]; } },
        { "DeCay",   [] (auto& q, int v) { return (float) q.decay[v]; } },
        { "SuStain", [] (auto& q, int v) { return (float) q.sustain[v]; } },
        { "ReLease", [] (auto& q, int v) { return (float) q.release[v]; } },
        { "PulsW",   [] (auto& q, int v) { return (float) q.pulseWidth[v]; } },
        { "VoiCe",   [] (auto& q, int v) { return q.voiceOn[v] ? 1.0f : 0.0f; } },
        { "OcTave",  [] (auto& q, int v) { return (float) q.octave[v]; } },
        { "SeMi",    [] (auto& q, int v) { return (float) q.semitone[v]; } },
        { "CenT",    [] (auto& q, int v) { return q.cent[v]; } },
        { "TriA",    [] (auto& q, int v) { return q.waveformOn[v][0] ? 1.0f : 0.0f; } },
        { "SaW",     [] (auto& q, int v) { return q.waveformOn[v][1] ? 1.0f : 0.0f; } },
        { "PulSe",   [] (auto& q, int v) { return q.waveformOn[v][2] ? 1.0f : 0.0f; } },
        { "NoiSe",   [] (auto& q, int v) { return q.waveformOn[v][3] ? 1.0f : 0.0f; } },
        { "RingMod", [] (auto& q, int v) { return q.ringModOn[v] ? 1.0f : 0.0f; } },
        { "SynC",    [] (auto& q, int v) { return q.syncOn[v] ? 1.0f : 0.0f; } },
        { "BeNd",    [] (auto& q, int v) { return q.bendAssign[v] ? 1.0f : 0.0f; } },
    };

    static const std::pair<const char*, Read> single[]
    {
        { "SidVol",           [] (auto& q, int) { return (float) q.volume; } },
        { "VelVol",           [] (auto& q, int) { return q.velToVolume ? 1.0f : 0.0f; } },
        { "FilterFreq",       [] (auto& q, int) { return (float) q.filterCutoff; } },   // unscaled while the scale is off
        { "ResoNance",        [] (auto& q, int) { return (float) q.filterResonance; } },
        { "FilterScale",      [] (auto& q, int) { return q.filterScale ? 1.0f : 0.0f; } },
        { "FilTer1",          [] (auto& q, int) { return q.filterRouting[0] ? 1.0f : 0.0f; } },
        { "FilTer2",          [] (auto& q, int) { return q.filterRouting[1] ? 1.0f : 0.0f; } },
        { "FilTer3",          [] (auto& q, int) { return q.filterRouting[2] ? 1.0f : 0.0f; } },
        { "FilTerIn",         [] (auto& q, int) { return q.filterRouting[3] ? 1.0f : 0.0f; } },
        { "FilTerLP",         [] (auto& q, int) { return q.filterMode[0] ? 1.0f : 0.0f; } },
        { "FilTerBP",         [] (auto& q, int) { return q.filterMode[1] ? 1.0f : 0.0f; } },
        { "FilTerHP",         [] (auto& q, int) { return q.filterMode[2] ? 1.0f : 0.0f; } },
        { "FilTer3OFF",       [] (auto& q, int) { return q.filterMode[3] ? 1.0f : 0.0f; } },
        { "LegatoMode",       [] (auto& q, int) { return (float) q.legatoMode; } },
        { "NotePriorityMode", [] (auto& q, int) { return (float) q.notePriority; } },
        { "MidiChannel",      [] (auto& q, int) { return (float) q.midiChannel; } },
        { "LinkButton",       [] (auto& q, int) { return q.linkEnabled.load() ? 1.0f : 0.0f; } },
        { "PitchBender",      [] (auto& q, int) { return q.pitchBend; } },
        { "ModeButton",       [] (auto& q, int) { return q.polyMode.load() ? 1.0f : 0.0f; } },
        { "TuNe",             [] (auto& q, int) { return q.tune; } },
    };

    for (const auto& [name, read] : single)
        if (id == name)
            return read (p, 0);

    for (const auto& [prefix, read] : perVoice)
        if (id.startsWith (prefix) && id.length() == (int) std::strlen (prefix) + 1)
            return read (p, id.getLastCharacter() - '1');

    return std::nullopt;
}

// Once every thread is quiet and a whole-state change came last, each
// parameter, its engine copy and the save agree: the change took back what
// controllers and the wheel moved.
void expectParametersCopiesAndSaveAgree (TavikAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto saved = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (saved, nullptr);

    const juce::ScopedLock sl (p.engineLock);

    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE (row.id);
        auto& parameter = *p.apvts.getParameter (row.id);
        const auto value = parameter.convertFrom0to1 (parameter.getValue());

        const auto* child = saved->getChildByAttribute ("id", row.id);
        ASSERT_NE (child, nullptr);
        EXPECT_EQ ((float) child->getDoubleAttribute ("value"), value);

        if (const auto copy = engineCopyOf (p, row.id))
            EXPECT_EQ (*copy, value);
    }
}

/*
    Stress for ThreadSanitizer: an audio thread plays a MIDI flood (notes in
    both modes, controllers, the wheel) and now and then an init or a program
    change as a host's automation would, while the message thread flips the
    mode, init, waveform, ring, sync and filter switches, moves parameters,
    loads states, runs what the audio thread handed on and at last presses
    reset, and a host's loader thread loads states and programs. A bounded
    number of rounds keeps it short even under the sanitizer. The rounds
    start once the audio thread plays, so the threads overlap however late
    the system schedules it.
*/
TEST (RealtimeStress, AudioAndMessageThreadsShareTheEngine)
{
    HardSIDStandin_Restore();   // a ready device, with its write thread draining the queue
    TavikAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    std::vector<juce::MidiBuffer> flood;

    for (int b = 0; b < 8; ++b)
    {
        juce::MidiBuffer midi;
        int position = 0;
        auto add = [&] (const Step& s) { midi.addEvent (s.midi, position++); };

        for (int i = 0; i < 6; ++i)
        {
            const auto note = 48 + (b * 7 + i * 5) % 36;
            add (on (note, 1 + (b * 13 + i * 29) % 127, 1 + i % 2));
            add (cc (i % 2 == 0 ? 7 : 20 + b, (b * 17 + i) % 128));
            add (wheel ((b * 2000 + i * 700) % 16384));
            add (cc (74, (b * 31 + i) % 128, 2));

            if (i % 2 == 1)
                add (off (note - 5));
        }

        for (int i = 0; i < 6; ++i)
            add (off (48 + (b * 7 + i * 5) % 36, 1 + i % 2));

        flood.push_back (std::move (midi));
    }

    std::atomic<bool> done { false };
    std::atomic<int> blocksPlayed { 0 };

    auto set = [&] (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);
    const auto loaderState = savedState;

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> audio (2, 512);

        for (int i = 0; ! done.load() && i < 4000; ++i)
        {
            if (i % 50 == 25)
                set ("InitButton", (float) ((i / 50) % 2));

            if (i % 50 == 0)
                processor.setCurrentProgram ((i / 50) % 3);

            processor.processBlock (audio, flood[(size_t) i % flood.size()]);
            ++blocksPlayed;
        }
    });

    std::thread loaderThread ([&]
    {
        for (int i = 0; ! done.load() && i < 200; ++i)
        {
            if (i % 2 == 0)
                processor.setStateInformation (loaderState.getData(), (int) loaderState.getSize());
            else
                processor.setCurrentProgram (i % 3);

            std::this_thread::yield();
        }
    });

    while (blocksPlayed.load() == 0)
        std::this_thread::yield();

    for (int round = 0; round < 400; ++round)
    {
        set ("ModeButton", (float) (round % 2));
        set ("SidVol", (float) (round % 16));
        set ("PitchBender", (float) ((round * 977) % 16383 - 8191));
        set ("LegatoMode", (float) (round % 3));
        set ("NotePriorityMode", (float) ((round / 3) % 3));
        set ("VelVol", (float) ((round / 2) % 2));
        set ("LinkButton", (float) ((round / 5) % 2));
        set ("OcTave1", (float) (round % 9 - 4));
        set ("VoiCe2", (float) ((round / 4) % 2));

        if (round % 3 == 0)
            set ("InitButton", 1.0f);

        if (round % 8 == 0)
            processor.getStateInformation (savedState);

        if (round % 8 == 4)
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());

        // The editor's timer reads these without the lock.
        juce::ignoreUnused (processor.midiActivity.load(), processor.voiceTriggered[1].load(),
                            processor.polyMode.load(), processor.linkEnabled.load());

        if (round % 10 == 0)
            processor.apvts.copyState();   // flushes the parameters into the tree, as the state's timer does

        if (round % 20 == 0)
            pumpMessages (1);   // what the audio thread handed on

        // Switches that share a register with what the audio thread writes
        // (gates, volume, resonance), each on and off at its own pace.
        int pace = 1;
        for (const char* id : { "NoiSe1", "PulSe2", "SaW3", "TriA1", "RingMod3", "SynC1", "RingMod1", "SynC2",
                                "FilTerLP", "FilTerBP", "FilTer2", "FilTerIn" })
            set (id, (float) ((round / pace++) % 2));
    }

    set ("ResetButton", 1.0f);   // its 300 ms pause, with the audio thread still playing
    done = true;
    audioThread.join();
    loaderThread.join();
    drainMessages();   // what the audio thread handed on last

    EXPECT_GT (blocksPlayed.load(), 0);
    expectChipHoldsTheSettings (processor);

    const juce::ScopedLock sl (processor.engineLock);
    EXPECT_LE (processor.voiceNotes.size(), TavikAudioProcessor::numVoices);
    EXPECT_LE (processor.heldNotes.size(), TavikAudioProcessor::maxHeldNotes);
}
//==============================================================================
/*
    One lock order for every kind of thread a host has. Each of them sets
    "InitButton" and "ResetButton", loads states whose "InitButton" differs
    from the one it holds and changes the program: the message thread with
    the editor open, an audio thread between its blocks, a host's loader
    thread, and its automation thread, which also announces the values it
    holds as the framework's plug-in wrappers do. ThreadSanitizer reports two
    locks taken in both orders as soon as both orders have happened, in any
    run and at any distance in time: so each kind first takes its turn alone,
    and then all run at once.
*/
TEST (RealtimeStress, EveryKindOfThreadInitsResetsAndLoads)
{
    HardSIDStandin_Restore();
    HardSIDStandin_SetDeviceCount (0);   // the reset's pause holds no lock; without it the test stays short
    TavikAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    auto* initButton = processor.apvts.getParameter ("InitButton");

    auto stateWithInitButton = [] (int initValue)
    {
        juce::XmlElement xml ("TAVIK");

        for (auto [id, value] : { std::pair ("InitButton", initValue), std::pair ("AttAck1", 5 + initValue),
                                  std::pair ("SidVol", 9), std::pair ("ModeButton", initValue) })
        {
            auto* param = xml.createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", value);
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    };

    const juce::MemoryBlock states[] { stateWithInitButton (0), stateWithInitButton (1) };

    auto flip = [&] (const char* id)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
    };

    // The inits come last, so the last whole-state change that runs is often
    // an init that restores loaded values.
    auto actAsHost = [&] (int round)
    {
        processor.setCurrentProgram (round % 3);

        const auto& state = states[initButton->getValue() < 0.5f ? 1 : 0];
        processor.setStateInformation (state.getData(), (int) state.getSize());

        flip ("ResetButton");
        flip ("InitButton");
    };

    auto playBlock = [&] (int round)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (on (60 + round % 12).midi, 0);
        midi.addEvent (cc (7, round % 128).midi, 1);    // announced to the parameter's listeners
        midi.addEvent (wheel ((round * 1000) % 16384).midi, 2);
        midi.addEvent (off (60 + round % 12).midi, 3);
        processor.processBlock (audio, midi);
    };

    const std::function<void (int)> kinds[] =
    {
        [&] (int round)   // a host's automation thread
        {
            initButton->sendValueChangedMessageToListeners (initButton->getValue());
            actAsHost (round);
        },
        [&] (int round)   // an audio thread, between its blocks
        {
            playBlock (round);
            actAsHost (round);
            playBlock (round + 1);
        },
        [&] (int round)   // a host's loader thread
        {
            actAsHost (round);
        },
    };

    // Each kind alone, the message thread running what they hand on between
    // their turns, then the message thread itself.
    for (const auto& kind : kinds)
    {
        std::thread thread ([&] { for (int round = 0; round < 2; ++round) kind (round); });
        thread.join();
        drainMessages();
    }

    for (int round = 0; round < 2; ++round)
    {
        actAsHost (round);
        drainMessages();
    }

    // All at once.
    constexpr int rounds = 100;
    std::atomic<int> running { (int) std::size (kinds) };
    std::vector<std::thread> threads;

    for (const auto& kind : kinds)
        threads.emplace_back ([&]
        {
            for (int round = 0; round < rounds; ++round)
                kind (round);

            --running;
        });

    for (int round = 0; round < rounds || running.load() > 0; ++round)
    {
        if (round < rounds)
            actAsHost (round);

        drainMessages();
        std::this_thread::yield();
    }

    for (auto& thread : threads)
        thread.join();

    // The audio thread's last block moved the volume and the bend; a last
    // round ends with an init, which takes them back.
    drainMessages();
    actAsHost (rounds);
    drainMessages();

    expectChipHoldsTheSettings (processor);
    expectParametersCopiesAndSaveAgree (processor);
}

//==============================================================================
/*
    Key-ups that leave a gate open. An audio thread presses and releases one
    key over and over with velocity to volume on, each velocity giving
    another volume, so that every note-on frees the engine lock for its
    velocity step. Meanwhile the message thread lets every note go, as a host
    or the panel does: it suspends the processor, or switches the MIDI
    channel between every channel and channel 1, which both let the key
    through. Only the audio thread opens gates, so once it has handled the
    key's note-off every gate must be closed, however the threads met.
*/
enum class Interruption { suspend, channelSwitch };

class KeyUpsUnderReleases : public ::testing::TestWithParam<std::tuple<Interruption, bool>> {};

TEST_P (KeyUpsUnderReleases, LeaveNoGateOpen)
{
    const auto [interruption, poly] = GetParam();
    HardSIDStandin_Restore();
    HardSIDStandin_SetDeviceCount (0);   // no write thread: the register shadow is what counts
    TavikAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    auto set = [&] (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    set ("ModeButton", poly ? 1.0f : 0.0f);
    set ("VelVol", 1.0f);

    constexpr int keyPresses = 20000;
    std::atomic<bool> done { false };
    std::atomic<int> keyUpsPlayed { 0 };
    int keyUpsWithAGateOpen = 0;

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer presses[] { blockOf ({ on (60, 72) }), blockOf ({ on (60, 127) }) };
        auto release = blockOf ({ off (60) });

        for (int i = 0; i < keyPresses; ++i)
        {
            processor.processBlock (audio, presses[i % 2]);
            processor.processBlock (audio, release);

            const auto shadow = processor.getHardSIDDevice()->getShadow();

            if (std::any_of (shadow.begin(), shadow.end(), [] (const SIDVoiceShadow& v) { return (v.controlBits & 1) != 0; }))
                ++keyUpsWithAGateOpen;

            ++keyUpsPlayed;
        }

        done = true;
    });

    while (keyUpsPlayed.load() == 0)
        std::this_thread::yield();

    for (int round = 0; ! done.load(); ++round)
    {
        if (interruption == Interruption::suspend)
        {
            processor.releaseResources();
            processor.prepareToPlay (44100.0, 512);
        }
        else
        {
            set ("MidiChannel", (float) (round % 2));
        }
    }

    audioThread.join();
    EXPECT_EQ (keyUpsWithAGateOpen, 0) << "of " << keyPresses << " key-ups";
}

INSTANTIATE_TEST_SUITE_P (RealtimeStress, KeyUpsUnderReleases,
                          ::testing::Combine (::testing::Values (Interruption::suspend, Interruption::channelSwitch),
                                              ::testing::Bool()),
                          [] (const auto& info)
                          {
                              return std::string (std::get<1> (info.param) ? "poly" : "mono")
                                   + (std::get<0> (info.param) == Interruption::suspend ? "Suspend" : "ChannelSwitch");
                          });
} // namespace
