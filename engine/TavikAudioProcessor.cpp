#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"

namespace
{
    const juce::Identifier stateType { "TAVIK" };
    constexpr int numPrograms = 3;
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
    messageThreadActions.cancelPendingUpdate();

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

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        deferToMessageThread (DeferredAction::program, index);
        return;
    }

    loadProgram (index);
}

void TavikAudioProcessor::loadProgram (int index)
{
    apvts.replaceState (juce::ValueTree (stateType));
    currentProgram = index;
}

const juce::String TavikAudioProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, numPrograms) ? "init " + juce::String (index + 1) : juce::String();
}

void TavikAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void TavikAudioProcessor::deferToMessageThread (DeferredAction action, int program)
{
    switch (action)
    {
        case DeferredAction::reset:   ++messageThreadActions.pendingResets; break;
        case DeferredAction::init:    ++messageThreadActions.pendingInits; break;
        case DeferredAction::program: messageThreadActions.pendingProgram = program; break;
    }

    messageThreadActions.triggerAsyncUpdate();
}

void TavikAudioProcessor::MessageThreadActions::handleAsyncUpdate()
{
    // Several resets or inits waiting together come to the same as one.
    if (pendingResets.exchange (0) > 0)
        processor.resetAndResend();

    if (pendingInits.exchange (0) > 0)
        processor.restoreDefaults();

    if (const auto program = pendingProgram.exchange (-1); program >= 0)
        processor.loadProgram (program);

    if (pendingInitAnnouncement.exchange (false))
        if (auto* initButton = processor.apvts.getParameter ("InitButton"))
            initButton->sendValueChangedMessageToListeners (initButton->getValue());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavikAudioProcessor();
}
