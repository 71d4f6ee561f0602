#include "TavikAudioProcessor.h"
#include "hardsid_standin.h"

#include <cmath>

/*
    Feeds arbitrary blocks to setStateInformation. Besides crashes and
    sanitizer reports it checks that whatever a block did, every parameter
    still holds a whole number inside its range, and the state saved
    afterwards loads again.
*/
namespace
{
    TavikAudioProcessor* processor = nullptr;

    void check (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // JUCE stays up until the process ends: libFuzzer exits from inside its
    // driver, and a static shutdown would race JUCE's own static destructors.
    juce::initialiseJuce_GUI();
    HardSIDStandin_SetDeviceCount (0);   // no write thread, no reset pause
    processor = new TavikAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) size);

    for (auto* p : processor->getParameters())
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (p);
        check (parameter != nullptr);

        const auto value = parameter->get();
        check (std::isfinite (value) && value >= parameter->range.start && value <= parameter->range.end
               && value == std::round (value));
    }

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    check (saved.getSize() > 9);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}
