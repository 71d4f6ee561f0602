#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "HardSIDDevice.h"
#include "ParameterTable.h"
#include "ThreadSet.h"

#include <array>
#include <atomic>
#include <memory>

/* A sounding note in poly mode: the SID voice (1..3) and its note-on. */
struct VoiceNoteEntry
{
    int voice = 0;
    juce::MidiMessage note;
};

/*
    The synthesizer: turns parameters, MIDI notes, controllers and the pitch
    wheel into writes to the SID chip's registers. It makes no sound of its
    own; its one stereo output is always silent.

    ---------------------------------------------------------------------------
    Threads
    ---------------------------------------------------------------------------
    parameterChanged() runs on whichever thread changes a parameter: the
    message thread (editor, state loads, programs), the audio thread
    (controllers, the pitch wheel, velocity-to-volume, host automation
    delivered with the block) or a host's own loader or interface thread. It
    writes the plain copies and the note lists that block processing reads
    and walks.

    The engine lock. One recursive lock, engineLock, makes these accesses
    whole:
      - parameterChanged() holds it for one dispatch (re-entry on the same
        thread is fine, which the controller path needs);
      - processBlock() holds it while it handles one MIDI event.
    Three rules keep it safe and short:
      1. It is never held across the chip reset's 300 ms pause: "ResetButton"
         resets the device first and takes the lock only for the resend.
      2. It is never held while we call into the framework's parameter
         notification (announcing a controller value, setting "SidVol" from
         the velocity, replacing the parameter state). The framework holds
         its own listener locks while it calls parameterChanged(), so holding
         ours across such a call would invert the lock order.
      3. Inside it we only touch the copies, the note lists and the device's
         setters, whose own locks are leaves held for a few instructions.
    So the audio thread waits at most for one dispatch on another thread.

    The audio thread. A thread is an audio thread once it has run this
    processor's processBlock(), and the message thread never is one. The
    threads are known by ID, without thread-local storage, which would
    allocate on a thread's first use on Windows. A change a host delivers on
    a thread before that thread's first block counts as another thread's.

    Whole-state changes keep the host's order. "ResetButton", "InitButton",
    program changes and state loads run at once, in the order made, on every
    thread but the audio thread; a host's loader thread waits for the
    reset's 300 ms as the message thread does. On the audio thread only the
    part that cannot wait is done at once ("InitButton" empties the note
    lists, a program change becomes the current program); the reset's pause
    and the replacement of the parameter state are handed to the message
    thread. What is handed on never undoes what came after it:
      - a later state load or program change cancels a waiting program change
        or init;
      - a parameter changed after the hand-over keeps its value when the
        waiting init or program change runs;
      - the note lists are not emptied again, so a note played after the
        change releases normally.
    stateLock orders the message thread's run of what was handed on against
    state loads and program changes on other threads. It is never taken on
    the audio thread.

    Our own replacements of the parameter state (state loads, programs,
    inits) set "InitButton" like any other parameter; that change runs no
    init of its own. "InitButton" runs inside the framework's notification
    of its own change, so it sets the parameters one by one rather than
    replacing the state tree: the tree's lock taken there would invert the
    lock order against a state load on another thread.

    The four flags the editor reads (midiActivity, voiceTriggered,
    linkEnabled, polyMode) are atomics read and written with relaxed order.
*/
class TavikAudioProcessor : public juce::AudioProcessor,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numVoices = 3;

    TavikAudioProcessor();

    /** A processor whose device binds the named driver library in place of
        the platform's default (a test's way to a missing or other driver). */
    explicit TavikAudioProcessor (const juce::String& driverLibraryName);

    ~TavikAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    HardSIDDevice* getHardSIDDevice() const noexcept { return hardSIDDevice.get(); }

    // The four switch fields: one switch (kind 1..4) of a four-bit chip field.
    void setFilterModeBit (juce::uint8 kind, bool on);
    void setFilterRoutingBit (juce::uint8 kind, bool on);
    void setWaveformBit (juce::uint8 voice, juce::uint8 kind, bool on);

    // The note engine. voice 0 means mono mode (every enabled voice).
    void noteOn (juce::MidiMessage note, bool retrigger, int voice);
    void noteOff (juce::MidiMessage note, int voice);
    void applyPitchBend (bool noWrite);

    /** The played frequency for a base frequency b and a bend amount p
        (-8192..8191): see the curve in the note engine. */
    static double bendFrequency (double baseHz, float bendAmount) noexcept;

    //==============================================================================
    // Flags shown by the editor.
    std::atomic<bool> midiActivity { false };
    std::atomic<bool> voiceTriggered[numVoices] { { false }, { false }, { false } };
    std::atomic<bool> linkEnabled { false };

    float pitchBend = 0.0f;

    std::atomic<bool> polyMode { false };

    juce::AudioProcessorValueTreeState apvts;

private:
    std::unique_ptr<HardSIDDevice> hardSIDDevice;

public:
    // Plain copies of the parameters (voice arrays: voice 1 first), guarded
    // by engineLock. Tests and the editor only read them.
    bool voiceOn[numVoices] { true, true, true };
    bool gateState[numVoices] { false, false, false };
    int octave[numVoices] {};
    int semitone[numVoices] {};
    float cent[numVoices] {};
    bool waveformOn[numVoices][4] { { false, false, true, false },
                                    { false, false, true, false },
                                    { false, false, true, false } };   // triangle, sawtooth, pulse, noise
    bool ringModOn[numVoices] {};
    bool syncOn[numVoices] {};
    int filterCutoff = 0;
    int filterResonance = 0;
    bool filterScale = false;
    bool filterRouting[4] {};   // voice 1, voice 2, voice 3, external input
    bool filterMode[4] {};      // low pass, band pass, high pass, voice 3 off
    bool velToVolume = false;
    bool bendAssign[numVoices] { true, true, true };
    int volume = 15;
    int attack[numVoices] { 1, 1, 1 };
    int decay[numVoices] { 7, 7, 7 };
    int sustain[numVoices] { 7, 7, 7 };
    int release[numVoices] { 7, 7, 7 };
    int pulseWidth[numVoices] { 1024, 1024, 1024 };
    float tune = 0.0f;
    double baseFrequency[numVoices] {};
    double playFrequency[numVoices] {};
    int legatoMode = 0;     // 0 retrigger, 1 legato, 2 last step
    int notePriority = 0;   // 0 last note, 1 high note, 2 low note
    int midiChannel = 0;    // 0 every channel

    /* The note lists keep the room the constructor reserves. A framework
       array gives storage back on removal unless that storage is within its
       minimum size; a minimum above the reserved room keeps every removal on
       the audio thread free of allocation. A mono note-on on a full heldNotes
       drops the oldest entry (keys lost without a note-off). */
    static constexpr int maxHeldNotes = 128;

    template <typename Element, int room>
    using NoteList = juce::Array<Element, juce::DummyCriticalSection, 2 * room + 8>;

    NoteList<juce::MidiMessage, maxHeldNotes> heldNotes;
    juce::MidiMessage currentNote;
    NoteList<VoiceNoteEntry, numVoices> voiceNotes;

    std::atomic<int> currentProgram { 0 };

    juce::MidiKeyboardState keyboardState;

    /** Guards the copies and note lists above; see the class comment. */
    juce::CriticalSection engineLock;

private:
    void handleMidiEvent (const juce::MidiMessage& message);
    void handleNoteOn (const juce::MidiMessage& message);
    void handleNoteOff (const juce::MidiMessage& message);
    void releaseAllNotes();
    void handleController (const juce::MidiMessage& message);
    void handlePitchWheel (const juce::MidiMessage& message);
    void setVolumeFromVelocity (const juce::MidiMessage& note);
    double noteFrequency (int noteNumber, int voiceIndex) const noexcept;

    void resetAndResend();
    void restoreDefaults();
    void sendDefaultsToChip();
    void sendVolumeEnvelopesAndPulseWidths();

    // The audio thread and the state replacements this processor makes; see
    // the class comment.
    void markAudioThread() noexcept;
    bool isAudioThread() const noexcept;
    bool isReplacingState() const noexcept;
    void replaceParameterState (const juce::ValueTree& newState);
    void setEveryParameterToDefault();

    // What the audio thread hands to the message thread.
    void handResetOver();
    void handStateRestoreOver();
    void cancelWaitingStateRestore() noexcept;
    void noteChangeDuringHandOver (const juce::String& parameterID) noexcept;
    void runWaitingStateRestore();

    class HandOver : public juce::AsyncUpdater
    {
    public:
        explicit HandOver (TavikAudioProcessor& p) : processor (p) {}
        ~HandOver() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override;

        std::atomic<int> resets { 0 };
        std::atomic<bool> stateRestore { false };   // an init or a program change waits
        std::array<std::atomic<bool>, parameterTable.size()> changedSince {};   // by parameter index
        std::atomic<bool> initAnnouncement { false };

    private:
        TavikAudioProcessor& processor;
    };

    HandOver handOver { *this };

    /** Orders whole-state changes on threads other than the audio thread. */
    juce::CriticalSection stateLock;

    ThreadSet<32> audioThreads;       // every thread that has run processBlock
    ThreadSet<8> replacingThreads;    // threads replacing the parameter state now

    // Looked up once: note-on sets it from the velocity on the audio thread.
    juce::RangedAudioParameter* volumeParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavikAudioProcessor)
};
