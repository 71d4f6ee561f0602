#include "TavikAudioProcessor.h"

// Block processing and the note engine arrive here.
void TavikAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

void TavikAudioProcessor::noteOn (juce::MidiMessage, bool, int) {}
void TavikAudioProcessor::noteOff (juce::MidiMessage, int) {}
void TavikAudioProcessor::applyPitchBend (bool) {}
