#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "HardSIDDevice.h"
#include "ParameterTable.h"
#include "ParameterChanges.h"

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
    only their instant part there (the init releases the held notes and
    takes its ticket) and hand the rest to the message thread, from every
    thread alike.

    Whole-state changes. Inits, program changes, state loads and the reset's
    resend come out in the host's order and never mix. Each init, program
    change and state load takes a ticket as it is made (ParameterChanges);
    stateLock runs them one at a time, and a change whose ticket is older
    than the one that last stood is dropped, so the later one stands.
      - setStateInformation() and setCurrentProgram() make their change
        before they return, on whatever thread calls them: a host calls them
        between blocks, never inside one, so the caller holds none of our
        locks and waits for stateLock at most one replacement long.
      - An init waits, since it is made inside a notification. Only the
        newest waiting init is kept. It runs on the message thread, or
        sooner: a save, a load and a program change each settle it first,
        on the calling thread, so a save made after an init holds the init.
      - When the init runs, a parameter that anything but our own
        replacement changed since the init was made keeps its value, however
        that change and the init interleave: each parameter's store and its
        record are one step under the record's spin lock. A controller sets
        no parameter, so it keeps nothing from the init. The note lists are
        not emptied again, so a note played meanwhile releases normally.
      - A reset resends the settings that are current when it runs, under
        stateLock, so its place relative to a load does not change the result.

    Our own replacements of the parameter state set "InitButton" like any
    other parameter; that change runs no init of its own.

    Controllers and the wheel move a setting, never its parameter. Under
    engineLock the controller's value goes through parameterChanged and the
    setting is marked as moved (movedByController); the announcement to the
    editor and the host follows with the lock free. A call of
    parameterChanged from the framework brings the parameter's own value and
    clears the mark. Each state load, program change and init, once its
    values are in, takes every marked setting back to its parameter and
    announces the parameter's value, so that the editor and the host show it
    again; a setting no controller moved gets no extra call. The velocity
    step does the same for the volume before each note. The framework's
    state would pass a parameter's own value on at the first announcement it
    hears for it, undoing a controller's first message; the constructor uses
    that pass up before it listens.

    The hand-over to the message thread ends with the processor: the
    destructor waits for one that is running, and one that has not started
    never starts.

    Lock order, outer first; a thread holding one takes only those after it:

        handOver's runLock
          -> stateLock
            -> the framework's state tree lock
              -> a parameter's listener lock
                -> its state adapter's listener lock
                  -> engineLock
                    -> the device's registerLock -> its queue lock

    The keyboard state's lock, the parameter record's spin lock and the
    framework's message queue (which a hand-over posts to) are leaves:
    nothing is taken under them. stateLock is taken only by a host's state
    and program calls and by the message thread, never inside a notification.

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
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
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

    /** True while the parameter (by index) holds a value that a state load,
        a program change or an init set: the editor's link copies none. */
    bool cameFromWholeState (int parameterIndex) const noexcept { return parameterChanges.cameFromWholeState (parameterIndex); }

    //==============================================================================
    // Flags shown by the editor.
    std::atomic<bool> midiActivity { false };
    std::atomic<bool> voiceTriggered[numVoices] { { false }, { false }, { false } };
    std::atomic<bool> linkEnabled { false };

    float pitchBend = 0.0f;

    std::atomic<bool> polyMode { false };

private:
    // Before apvts: the parameters record into it for as long as they live.
    ParameterChanges parameterChanges;

public:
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

    /** By parameter index: true while the setting (its copy and the chip)
        holds a value that a controller or the wheel brought rather than
        the parameter's own. Under engineLock. */
    bool movedByController[parameterTable.size()] {};

    /** Guards the copies and note lists above; see the class comment. */
    juce::CriticalSection engineLock;

private:
    void handleMidiEvent (const juce::MidiMessage& message);
    void handleNoteOn (const juce::MidiMessage& message);
    void handleNoteOff (const juce::MidiMessage& message);
    void releaseAllNotes();
    void handleController (const juce::MidiMessage& message);
    void handlePitchWheel (const juce::MidiMessage& message);
    void playSetting (const juce::String& parameterID, int index, float value, float announcedValue);
    void takeParameterBack (int index, bool byWholeState);
    void takeParametersBack();
    void setVolumeFromVelocity (const juce::MidiMessage& note);
    double noteFrequency (int noteNumber, int voiceIndex) const noexcept;

    void resetAndResend();
    void sendDefaultsToChip();
    void sendVolumeEnvelopesAndPulseWidths();

    // Whole-state changes and the hand-over; see the class comment.
    void applyWholeState (juce::uint64 ticket, const juce::ValueTree& newState);
    void settleWaitingInit();
    void replaceParameterState (const juce::ValueTree& newState);
    void handInitOver (juce::uint64 ticket) noexcept;
    void handResetOver() noexcept;
    void runWhatWaits();

    /* Runs what waits on the message thread. The processor owns it until its
       destructor detaches it: detach() waits for a run in progress, and no
       run starts after it. The framework's message may still be on its way
       to the object then, so the object itself is freed on the message
       thread. */
    class HandOver : public juce::AsyncUpdater
    {
    public:
        explicit HandOver (TavikAudioProcessor& p) : processor (&p) {}
        void handleAsyncUpdate() override;
        void detach();

    private:
        juce::CriticalSection runLock;
        TavikAudioProcessor* processor;   // under runLock; null once detached
    };

    std::unique_ptr<HandOver> handOver { std::make_unique<HandOver> (*this) };

    std::atomic<int> waitingResets { 0 };
    std::atomic<juce::uint64> waitingInit { 0 };   // the newest waiting init's ticket; 0: none

    /** Runs whole-state changes one at a time; see the class comment. */
    juce::CriticalSection stateLock;
    juce::uint64 standingTicket = 0;   // the change that last stood; under stateLock

    /** Counts the times every note was let go at once (a release of all
        notes or a mode switch), so that a note-on whose velocity step ran
        with the lock free knows its note went too. Under engineLock. */
    juce::uint32 notesReleased = 0;

    // Looked up once: note-on sets it from the velocity on the audio thread.
    juce::RangedAudioParameter* volumeParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavikAudioProcessor)
};
