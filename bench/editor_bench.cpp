#include <benchmark/benchmark.h>

#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"
#include "hardsid_standin.h"

#include <memory>

/*
    One tick of the editor's timer, called directly on the message thread
    (the benchmark's main thread) with the editor's own timer stopped.
*/
namespace
{
    struct OpenEditor
    {
        explicit OpenEditor (bool deviceReady)
        {
            HardSIDStandin_Restore();

            if (! deviceReady)
                HardSIDStandin_SetDeviceCount (0);

            processor = std::make_unique<TavikAudioProcessor>();
            editor.reset (static_cast<TavikAudioProcessorEditor*> (processor->createEditor()));
            editor->stopTimer();
            editor->timerCallback();
        }

        ~OpenEditor()
        {
            editor.reset();
            processor.reset();
            HardSIDStandin_Restore();
        }

        std::unique_ptr<TavikAudioProcessor> processor;
        std::unique_ptr<TavikAudioProcessorEditor> editor;
    };

    // No device: the power light blinks, the voice lights are left alone.
    void tickWhileBlinking (benchmark::State& state)
    {
        OpenEditor open (false);

        for (auto _ : state)
            open.editor->timerCallback();
    }

    // A ready device with steady flags: every light is set to the state it has.
    void tickWithSteadyLights (benchmark::State& state)
    {
        OpenEditor open (true);
        open.processor->midiActivity = true;
        open.processor->voiceTriggered[1] = true;

        for (auto _ : state)
            open.editor->timerCallback();
    }

    // A ready device whose four flags all flip before every tick: each tick
    // switches all four lights.
    void tickWithEveryLightChanging (benchmark::State& state)
    {
        OpenEditor open (true);
        auto& p = *open.processor;
        bool on = false;

        for (auto _ : state)
        {
            on = ! on;
            p.midiActivity = on;

            for (auto& triggered : p.voiceTriggered)
                triggered = on;

            open.editor->timerCallback();
        }
    }
}

BENCHMARK (tickWhileBlinking);
BENCHMARK (tickWithSteadyLights);
BENCHMARK (tickWithEveryLightChanging);
