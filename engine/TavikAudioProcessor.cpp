#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"

namespace
{
    const juce::Identifier stateType { "TAVIK" };
    const juce::Identifier paramType { "PARAM" };
    constexpr int numPrograms = 3;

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
        apvts.createAndAddParameter (std::make_unique<RecordedParameter> (row, parameterChanges));

    apvts.state = juce::ValueTree (stateType);
    volumeParameter = apvts.getParameter ("SidVol");

    // The framework's state passes a parameter's own value on to its
    // listeners at the first announcement it hears for that parameter,
    // changed or not, and would so undo a controller's first message. One
    // announcement of each value now, before anyone listens, uses that up.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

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
    // A hand-over in progress finishes first; none starts after this.
    handOver->detach();

    // Its object is freed on the message thread, after any message for it.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr || juce::MessageManager::existsAndIsCurrentThread())
        handOver.reset();
    else
        juce::MessageManager::callAsync ([h = std::shared_ptr<HandOver> (std::move (handOver))] {});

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
void TavikAudioProcessor::releaseResources()                  { releaseAllNotes(); }   // a suspend: the chip falls silent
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

    applyWholeState (parameterChanges.takeTicket(), juce::ValueTree (stateType));
    currentProgram = index;
}

const juce::String TavikAudioProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, numPrograms) ? "init " + juce::String (index + 1) : juce::String();
}

void TavikAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
// Whole-state changes and the hand-over (see the class comment).

// A program change or a state load, made now with its ticket: an init made
// before it settles first, then the later change stands.
void TavikAudioProcessor::applyWholeState (juce::uint64 ticket, const juce::ValueTree& newState)
{
    const juce::ScopedLock sl (stateLock);
    settleWaitingInit();

    if (ticket < standingTicket)
        return;   // a later change already stands

    standingTicket = ticket;
    replaceParameterState (newState);
}

// Under stateLock. The newest waiting init, if it is still the latest change:
// every parameter back to its default, but one changed since the init was
// made keeps its value.
void TavikAudioProcessor::settleWaitingInit()
{
    const auto ticket = waitingInit.exchange (0);

    if (ticket == 0 || ticket < standingTicket)
        return;

    standingTicket = ticket;

    {
        const ParameterChanges::ScopedReplacement replacing (parameterChanges);
        const auto& parameters = getParameters();

        for (const auto& row : parameterTable)
        {
            auto& parameter = *static_cast<RecordedParameter*> (parameters[row.index]);

            if (parameter.restoreDefaultUnlessChangedSince (ticket))
                parameter.sendValueChangedMessageToListeners (parameter.getValue());
        }
    }

    takeParametersBack();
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

    {
        const ParameterChanges::ScopedReplacement replacing (parameterChanges);
        apvts.replaceState (complete);
    }

    takeParametersBack();
}

// Inside a notification: keeps the newest init for the message thread. Takes
// no lock and allocates nothing.
void TavikAudioProcessor::handInitOver (juce::uint64 ticket) noexcept
{
    auto waiting = waitingInit.load();

    // Two threads may hand over in the other order than they took their tickets.
    while (ticket > waiting && ! waitingInit.compare_exchange_weak (waiting, ticket)) {}

    handOver->triggerAsyncUpdate();
}

void TavikAudioProcessor::handResetOver() noexcept
{
    ++waitingResets;
    handOver->triggerAsyncUpdate();
}

// On the message thread, at top level.
void TavikAudioProcessor::runWhatWaits()
{
    // Several resets waiting together come to the same as one.
    if (waitingResets.exchange (0) > 0)
        resetAndResend();

    const juce::ScopedLock sl (stateLock);
    settleWaitingInit();
}

void TavikAudioProcessor::HandOver::handleAsyncUpdate()
{
    const juce::ScopedLock sl (runLock);

    if (processor != nullptr)
        processor->runWhatWaits();
}

void TavikAudioProcessor::HandOver::detach()
{
    const juce::ScopedLock sl (runLock);
    processor = nullptr;
    cancelPendingUpdate();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavikAudioProcessor();
}
