#include "TavikAudioProcessor.h"
#include "hardsid_standin.h"

#include <cmath>

/*
    Feeds arbitrary blocks to setStateInformation. Besides crashes and
    sanitizer reports it checks that whatever a block did:
      - every parameter holds a whole number inside its range;
      - the state saved afterwards holds every parameter with exactly the
        value the parameter has;
      - loading that saved state into another processor reproduces them all.
*/
namespace
{
    void check (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    TavikAudioProcessor* processor = nullptr;
    TavikAudioProcessor* replica = nullptr;

    float valueOf (juce::AudioProcessorParameter* p)
    {
        auto* parameter = dynamic_cast<RecordedParameter*> (p);
        check (parameter != nullptr);
        return parameter->get();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // JUCE stays up until the process ends: libFuzzer exits from inside its
    // driver, and a static shutdown would race JUCE's own static destructors.
    juce::initialiseJuce_GUI();
    HardSIDStandin_SetDeviceCount (0);   // no write thread, no reset pause
    processor = new TavikAudioProcessor();
    replica = new TavikAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) size);

    for (auto* p : processor->getParameters())
    {
        const auto value = valueOf (p);
        const auto& range = dynamic_cast<RecordedParameter*> (p)->getNormalisableRange();
        check (std::isfinite (value) && value >= range.start && value <= range.end && value == std::round (value));
    }

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    check (saved.getSize() > 9);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8,
                                                             (int) saved.getSize() - 9));
    check (xml != nullptr);

    for (auto* p : processor->getParameters())
    {
        const auto* child = xml->getChildByAttribute ("id", dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID);
        check (child != nullptr && child->hasAttribute ("value"));
        check ((float) child->getDoubleAttribute ("value") == valueOf (p));
    }

    replica->setStateInformation (saved.getData(), (int) saved.getSize());

    for (int i = 0; i < processor->getParameters().size(); ++i)
        check (valueOf (replica->getParameters()[i]) == valueOf (processor->getParameters()[i]));

    return 0;
}
