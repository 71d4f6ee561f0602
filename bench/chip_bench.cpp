#include <benchmark/benchmark.h>

#include "HardSIDDevice.h"
#include "hardsid_standin.h"

namespace
{
    // One device shared by the benchmark threads; no write thread runs, so
    // the ring simply wraps and every call costs what it costs on the audio thread.
    HardSIDDevice& sharedDevice()
    {
        static HardSIDDevice device;
        return device;
    }

    void writeRegister (benchmark::State& state)
    {
        auto& device = sharedDevice();
        juce::uint8 value = 0;

        for (auto _ : state)
            device.writeRegister (5, value++);
    }

    void twoRegisterSetter (benchmark::State& state)
    {
        auto& device = sharedDevice();
        juce::uint16 width = 0;

        for (auto _ : state)
            device.setPulseWidth (1, (juce::uint16) (width++ & 0x0FFF));
    }

    void frequencySetter (benchmark::State& state)
    {
        auto& device = sharedDevice();
        float hz = 100.0f;

        for (auto _ : state)
        {
            device.setFrequency (2, hz);
            hz = hz > 3000.0f ? 100.0f : hz + 1.0f;
        }
    }
}

// Threads(2): a second thread makes the same calls at once, contending for the locks.
BENCHMARK (writeRegister)->Threads (1)->Threads (2)->UseRealTime();
BENCHMARK (twoRegisterSetter)->Threads (1)->Threads (2)->UseRealTime();
BENCHMARK (frequencySetter)->Threads (1)->Threads (2)->UseRealTime();
