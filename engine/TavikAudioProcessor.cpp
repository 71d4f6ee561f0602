#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"

namespace
{
    const juce::Identifier stateType { "TAVIK" };
    const juce::Identifier paramType { "PARAM" };
    constexpr int numPrograms = 3;

    // Marks this thread as the one replacing the parameter state, for the
    // scope's life. Nested replacements (a host reloading from inside one)
    // give the mark back as they found it.
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (std::atomic<juce::Thread::ThreadID>& r)
            : replacing (r), previous (r.exchange (juce::Thread::getCurrentThreadId())) {}

        ~ScopedReplacement() { replacing.store (previous); }

    private:
        std::atomic<juce::Thread::ThreadID>& replacing;
        const juce::Thread::ThreadID previous;
    };

    juce::ValueTree parameterChild (const char* id, float value)
    {
        return juce::ValueTree (paramType, { { "id", id }, { "value", value } });
    }
}

TavikAudioProcessor::TavikAudioProcessor() : TavikAudioProcessor (HardSIDDevice::defaultLibraryName()) {}

TavikAudioProcessor::TavikAudioProcessor (const juce::String& driverLibraryName)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr)
{
    AudioThreadMark::prepare();

    for (const auto& row : parameterTable)
        apvts.createAndAddParameter (makeParameter (row));

    apvts.state = juce::ValueTree (stateType);
    volumeParameter = apvts.getParameter ("SidVol");

    // Registered last, so that creating the parameters and the tree reports nothing.
    for (const auto& row : parameterTable)
        apvts.addParameterListener (row.id, this);

    hardSIDDevice = std::make_unique<HardSIDDevice> (driverLibraryName);

    if (hardSIDDevice->getStatus() == HardSIDDevice::ready)
        hardSIDDevice->startWriteThread();

    hardSIDDevice->reset();
    sendDefaultsToChip();

    // Room for the note lists, so that note handling on the audio thread does not allocate.
    voiceNotes.ensureStorageAllocated (numVoices);
    heldNotes.ensureStorageAllocated (maxHeldNotes);
}

TavikAudioProcessor::~TavikAudioProcessor()
{
    handOver.cancelPendingUpdate();

    hardSIDDevice->reset();

    if (hardSIDDevice->getStatus() == HardSIDDevice::ready)
        hardSIDDevice->stopWriteThread();

    hardSIDDevice.reset();
}

void TavikAudioProcessor::sendVolumeEnvelopesAndPulseWidths()
{
    auto& chip = *hardSIDDevice;
    chip.setVolume ((juce::uint8) volume);

    for (juce::uint8 n = 1; n <= numVoices; ++n)
    {
        chip.setAttack (n, (juce::uint8) attack[n - 1]);
        chip.setDecay (n, (juce::uint8) decay[n - 1]);
        chip.setSustain (n, (juce::uint8) sustain[n - 1]);
        chip.setRelease (n, (juce::uint8) release[n - 1]);
    }

    for (juce::uint8 n = 1; n <= numVoices; ++n)
        chip.setPulseWidth (n, (juce::uint16) pulseWidth[n - 1]);
}

// The copies hold the defaults at construction.
void TavikAudioProcessor::sendDefaultsToChip()
{
    sendVolumeEnvelopesAndPulseWidths();

    for (juce::uint8 n = 1; n <= numVoices; ++n)
        setWaveformBit (n, 3, true);   // pulse
}

//==============================================================================
const juce::String TavikAudioProcessor::getName() const      { return "TAVIK-Pim"; }

void TavikAudioProcessor::prepareToPlay (double, int)         { keyboardState.reset(); }
void TavikAudioProcessor::releaseResources()                  {}
double TavikAudioProcessor::getTailLengthSeconds() const      { return 0.0; }
bool TavikAudioProcessor::acceptsMidi() const                 { return true; }
bool TavikAudioProcessor::producesMidi() const                { return false; }
bool TavikAudioProcessor::isMidiEffect() const                { return false; }
bool TavikAudioProcessor::hasEditor() const                   { return true; }

juce::AudioProcessorEditor* TavikAudioProcessor::createEditor()
{
    return new TavikAudioProcessorEditor (*this, apvts);
}

bool TavikAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
// Programs: three, each restoring the defaults.

int TavikAudioProcessor::getNumPrograms()       { return numPrograms; }
int TavikAudioProcessor::getCurrentProgram()    { return currentProgram; }

void TavikAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return;

    changeWholeState (takeTicket(), nullptr);
    currentProgram = index;
}

const juce::String TavikAudioProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, numPrograms) ? "init " + juce::String (index + 1) : juce::String();
}

void TavikAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
// Threads and whole-state changes (see the class comment).

bool TavikAudioProcessor::isAudioThread() const noexcept
{
    return AudioThreadMark::isOnThisThread() && ! juce::MessageManager::existsAndIsCurrentThread();
}

bool TavikAudioProcessor::isReplacingState() const noexcept
{
    return replacingThread.load() == juce::Thread::getCurrentThreadId();
}

juce::uint64 TavikAudioProcessor::takeTicket() noexcept
{
    return ++lastTicket;
}

void TavikAudioProcessor::noteParameterChange (const juce::String& parameterID) noexcept
{
    if (const auto* row = findParameterRow (parameterID))
        changedAt[(size_t) row->index] = lastTicket.load();
}

// A program change (newState null: the defaults) or a state load, made now
// with its ticket: at once, or on an audio thread handed on.
void TavikAudioProcessor::changeWholeState (juce::uint64 ticket, juce::ValueTree* newState)
{
    if (isAudioThread())
        handWholeStateOver (ticket, newState);
    else
        applyWholeState (ticket, newState != nullptr ? *newState : juce::ValueTree (stateType));
}

void TavikAudioProcessor::applyWholeState (juce::uint64 ticket, const juce::ValueTree& newState)
{
    const juce::ScopedLock sl (stateLock);

    if (ticket < standingTicket)
        return;   // a later change already stands

    standingTicket = ticket;
    replaceParameterState (newState);
}

// Keeps the newest change for the message thread. Takes no lock but the
// waiting slot's own, and allocates nothing: a load's tree is swapped in, and
// the defaults are only a flag.
void TavikAudioProcessor::handWholeStateOver (juce::uint64 ticket, juce::ValueTree* newState) noexcept
{
    {
        const juce::SpinLock::ScopedLockType sl (handOver.waitingLock);

        // Two audio threads may hand over in the other order than they took their tickets.
        if (ticket > handOver.waitingTicket)
        {
            handOver.waitingTicket = ticket;
            handOver.waitingDefaults = newState == nullptr;

            if (newState != nullptr)
                std::swap (handOver.waitingState, *newState);
        }
    }

    handOver.triggerAsyncUpdate();
}

// The waiting change, but a parameter changed since it was made keeps its value.
void TavikAudioProcessor::runWaitingWholeState()
{
    const juce::ScopedLock sl (stateLock);

    juce::uint64 ticket = 0;
    bool defaults = true;
    juce::ValueTree waiting;

    {
        const juce::SpinLock::ScopedLockType wl (handOver.waitingLock);
        std::swap (ticket, handOver.waitingTicket);
        defaults = handOver.waitingDefaults;
        std::swap (waiting, handOver.waitingState);
    }

    if (ticket == 0 || ticket < standingTicket)
        return;

    juce::ValueTree state (stateType);

    for (const auto& row : parameterTable)
    {
        if (changedAt[(size_t) row.index].load() >= ticket)
            state.appendChild (parameterChild (row.id, apvts.getRawParameterValue (row.id)->load()), nullptr);
        else if (! defaults)
            if (const auto child = waiting.getChildWithProperty ("id", row.id); child.isValid())
                state.appendChild (child.createCopy(), nullptr);
    }

    applyWholeState (ticket, state);
}

// Every parameter gets a child with its value: one the tree lacks takes its
// default. (The framework would add a child without a value for a parameter
// whose value the replacement does not change, and the next save would
// write it so.)
void TavikAudioProcessor::replaceParameterState (const juce::ValueTree& newState)
{
    auto complete = newState.createCopy();

    for (const auto& row : parameterTable)
        if (! complete.getChildWithProperty ("id", row.id).isValid())
            complete.appendChild (parameterChild (row.id, row.defaultValue), nullptr);

    const ScopedReplacement replacing (replacingThread);
    apvts.replaceState (complete);
}

void TavikAudioProcessor::handResetOver() noexcept
{
    ++handOver.resets;
    handOver.triggerAsyncUpdate();
}

void TavikAudioProcessor::HandOver::handleAsyncUpdate()
{
    // Several resets waiting together come to the same as one.
    if (resets.exchange (0) > 0)
        processor.resetAndResend();

    processor.runWaitingWholeState();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavikAudioProcessor();
}
