#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "HardSIDDevice.h"
#include "ParameterTable.h"
#include "AudioThreadMark.h"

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
    message thread (editor, state loads, programs), an audio thread
    (controllers, the pitch wheel, velocity-to-volume, host automation
    delivered with the block) or a host's own loader or automation thread. It
    writes the plain copies and the note lists that block processing reads
    and walks.

    Audio threads. A thread is an audio thread once it has run a block of any
    of our processors, for as long as it lives (AudioThreadMark); the message
    thread never is one. Any number of threads can carry the mark, and a
    thread that has ended leaves none behind for the next thread the system
    gives its ID. Reading the mark costs no allocation; taking it may cost
    one small allocation by the system, once, on a thread's first block, when
    the system has to give the thread a further block of per-thread slots. A
    change a host delivers on a thread before that thread's first block
    counts as another thread's.

    The engine lock. engineLock, one recursive lock, makes these accesses
    whole: parameterChanged() holds it for one dispatch (re-entry on the same
    thread is fine, which the controller path needs), and processBlock() holds
    it while it handles one MIDI event. It is never held across the chip
    reset's 300 ms pause, nor while we call into the framework's parameter
    notification (announcing a controller value, setting "SidVol" from the
    velocity), so an audio thread waits at most for one dispatch elsewhere.

    Inside a parameter's notification. The framework calls parameterChanged()
    holding that parameter's listener locks. There we take only engineLock
    and the leaves below: we set or announce no parameter, replace no state,
    take no stateLock and never wait. So "ResetButton" and "InitButton" do
    only their instant part there (the init empties the note lists) and hand
    the rest to the message thread, from every thread alike.

    Whole-state changes. Inits, program changes, state loads and the reset's
    resend come out in the host's order and never mix. Each init, program
    change and state load takes a ticket as it is made; the ticket order is
    the order the host made them in. stateLock runs them one at a time, and a
    change whose ticket is older than the one that last stood is dropped, so
    the later one always stands. A host's program change or state load on
    any thread but an audio thread runs at once, under stateLock. On an audio
    thread, and for every init, the change waits for the message thread: a
    program change becomes the current program at once, a state load is read
    at once, and the replacement of the parameter state follows. Only the
    newest waiting change is kept. When it runs, a parameter changed after it
    was made keeps its value, and the note lists are not emptied again, so a
    note played meanwhile releases normally. A reset resends the settings
    that are current when it runs, under stateLock, so its place relative to
    a load does not change the result.

    Our own replacements of the parameter state set "InitButton" like any
    other parameter; that change runs no init of its own (isReplacingState).

    Lock order, outer first; a thread holding one takes only those after it:

        stateLock
          -> the framework's state tree lock
            -> a parameter's listener lock
              -> its state adapter's listener lock
                -> engineLock
                  -> the device's registerLock -> its queue lock

    The keyboard state's lock, handOver.waitingLock and the framework's
    message queue (which a hand-over posts to) are leaves: nothing is taken
    under them. stateLock is never taken on an audio thread.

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
    void sendDefaultsToChip();
    void sendVolumeEnvelopesAndPulseWidths();

    // Threads and whole-state changes; see the class comment.
    bool isAudioThread() const noexcept;
    bool isReplacingState() const noexcept;
    juce::uint64 takeTicket() noexcept;
    void noteParameterChange (const juce::String& parameterID) noexcept;
    void changeWholeState (juce::uint64 ticket, juce::ValueTree* newState);
    void applyWholeState (juce::uint64 ticket, const juce::ValueTree& newState);
    void handWholeStateOver (juce::uint64 ticket, juce::ValueTree* newState) noexcept;
    void runWaitingWholeState();
    void replaceParameterState (const juce::ValueTree& newState);
    void handResetOver() noexcept;

    // What waits for the message thread.
    class HandOver : public juce::AsyncUpdater
    {
    public:
        explicit HandOver (TavikAudioProcessor& p) : processor (p) {}
        ~HandOver() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override;

        std::atomic<int> resets { 0 };

        // The newest waiting whole-state change; all three under waitingLock.
        juce::SpinLock waitingLock;
        juce::uint64 waitingTicket = 0;     // 0: nothing waits
        bool waitingDefaults = false;       // the defaults, or else waitingState
        juce::ValueTree waitingState;

    private:
        TavikAudioProcessor& processor;
    };

    HandOver handOver { *this };

    /** Runs whole-state changes one at a time; never taken on an audio thread. */
    juce::CriticalSection stateLock;

    std::atomic<juce::uint64> lastTicket { 0 };   // the newest whole-state change made
    juce::uint64 standingTicket = 0;              // the one that last stood; under stateLock

    // By parameter index: lastTicket when the parameter last changed, other
    // than by our own replacement of the state.
    std::array<std::atomic<juce::uint64>, parameterTable.size()> changedAt {};

    // The thread replacing the parameter state now (one at most, under stateLock).
    std::atomic<juce::Thread::ThreadID> replacingThread { nullptr };

    // Looked up once: note-on sets it from the velocity on the audio thread.
    juce::RangedAudioParameter* volumeParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavikAudioProcessor)
};
