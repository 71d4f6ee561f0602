#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"

namespace
{
    const juce::Identifier stateType { "TAVIK" };
    const juce::Identifier paramType { "PARAM" };
    constexpr int numPrograms = 3;

    // Marks this thread as replacing the parameter state for as long as it lives.
    template <typename Set>
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (Set& s) : set (s), added (s.add (id)) {}
        ~ScopedReplacement() { if (added) set.remove (id); }

    private:
        Set& set;
        const juce::Thread::ThreadID id = juce::Thread::getCurrentThreadId();
        const bool added;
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

    if (isAudioThread())
    {
        currentProgram = index;
        handStateRestoreOver();
        return;
    }

    const juce::ScopedLock sl (stateLock);
    cancelWaitingStateRestore();
    replaceParameterState (juce::ValueTree (stateType));
    currentProgram = index;
}

const juce::String TavikAudioProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, numPrograms) ? "init " + juce::String (index + 1) : juce::String();
}

void TavikAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
// Threads: which one is the audio thread, and what it hands on.

void TavikAudioProcessor::markAudioThread() noexcept
{
    audioThreads.add (juce::Thread::getCurrentThreadId());
}

bool TavikAudioProcessor::isAudioThread() const noexcept
{
    return audioThreads.contains (juce::Thread::getCurrentThreadId())
        && ! juce::MessageManager::existsAndIsCurrentThread();
}

bool TavikAudioProcessor::isReplacingState() const noexcept
{
    return replacingThreads.contains (juce::Thread::getCurrentThreadId());
}

// Every parameter gets a child with its value: one the tree lacks takes its
// default. (The framework would add a child without a value for a parameter
// whose value the replacement does not change, and the next save would
// write it so.)
void TavikAudioProcessor::replaceParameterState (const juce::ValueTree& newState)
{
    auto complete = newState;

    for (const auto& row : parameterTable)
        if (! complete.getChildWithProperty ("id", row.id).isValid())
            complete.appendChild (parameterChild (row.id, row.defaultValue), nullptr);

    const ScopedReplacement replacing (replacingThreads);
    apvts.replaceState (complete);
}

// From inside a parameter's own notification, as "InitButton" runs: setting
// the parameters one by one takes only their own locks. Replacing the state
// tree here would take the framework's tree lock inside that notification,
// the opposite order to a state load on another thread.
void TavikAudioProcessor::setEveryParameterToDefault()
{
    const ScopedReplacement replacing (replacingThreads);

    for (auto* parameter : getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void TavikAudioProcessor::handResetOver()
{
    ++handOver.resets;
    handOver.triggerAsyncUpdate();
}

void TavikAudioProcessor::handStateRestoreOver()
{
    // Changes made from now on outlive the restore; earlier ones do not.
    for (auto& changed : handOver.changedSince)
        changed = false;

    handOver.stateRestore = true;
    handOver.triggerAsyncUpdate();
}

void TavikAudioProcessor::cancelWaitingStateRestore() noexcept
{
    handOver.stateRestore = false;
}

void TavikAudioProcessor::noteChangeDuringHandOver (const juce::String& parameterID) noexcept
{
    if (! handOver.stateRestore)
        return;

    if (const auto* row = findParameterRow (parameterID))
        handOver.changedSince[(size_t) row->index] = true;
}

// The defaults, but a parameter changed since the hand-over keeps its value.
void TavikAudioProcessor::runWaitingStateRestore()
{
    const juce::ScopedLock sl (stateLock);

    if (! handOver.stateRestore.exchange (false))
        return;

    juce::ValueTree restored (stateType);

    for (const auto& row : parameterTable)
        if (handOver.changedSince[(size_t) row.index])
            restored.appendChild (parameterChild (row.id, apvts.getRawParameterValue (row.id)->load()), nullptr);

    replaceParameterState (restored);
}

void TavikAudioProcessor::HandOver::handleAsyncUpdate()
{
    // Several resets waiting together come to the same as one.
    if (resets.exchange (0) > 0)
        processor.resetAndResend();

    processor.runWaitingStateRestore();

    if (initAnnouncement.exchange (false))
        if (auto* initButton = processor.apvts.getParameter ("InitButton"))
            initButton->sendValueChangedMessageToListeners (initButton->getValue());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavikAudioProcessor();
}
