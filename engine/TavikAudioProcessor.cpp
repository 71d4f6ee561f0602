#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"

TavikAudioProcessor::TavikAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr),
      hardSIDDevice (std::make_unique<HardSIDDevice>())
{
}

TavikAudioProcessor::~TavikAudioProcessor() = default;

const juce::String TavikAudioProcessor::getName() const { return "TAVIK-Pim"; }
void TavikAudioProcessor::prepareToPlay (double, int) { keyboardState.reset(); }
void TavikAudioProcessor::releaseResources() {}
double TavikAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TavikAudioProcessor::acceptsMidi() const { return true; }
bool TavikAudioProcessor::producesMidi() const { return false; }
bool TavikAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* TavikAudioProcessor::createEditor() { return new TavikAudioProcessorEditor (*this, apvts); }
bool TavikAudioProcessor::hasEditor() const { return true; }
int TavikAudioProcessor::getNumPrograms() { return 3; }
int TavikAudioProcessor::getCurrentProgram() { return currentProgram; }
void TavikAudioProcessor::setCurrentProgram (int) {}
const juce::String TavikAudioProcessor::getProgramName (int) { return {}; }
void TavikAudioProcessor::changeProgramName (int, const juce::String&) {}
void TavikAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void TavikAudioProcessor::setStateInformation (const void*, int) {}
bool TavikAudioProcessor::isBusesLayoutSupported (const BusesLayout&) const { return true; }
void TavikAudioProcessor::parameterChanged (const juce::String&, float) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavikAudioProcessor();
}
