#pragma once

#include "TavikAudioProcessor.h"

// Placeholder panel until the real editor lands.
class TavikAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    TavikAudioProcessorEditor (TavikAudioProcessor& p, juce::AudioProcessorValueTreeState&)
        : juce::AudioProcessorEditor (p)
    {
        setSize (1024, 530);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkkhaki); }
};
