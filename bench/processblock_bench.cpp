/*
    processBlock with 0, 1, 16 and 128 MIDI events in a 512-sample block,
    against a floor that only clears the buffer and feeds a keyboard state.

    The traffic is a repeating mix of mono notes, controllers and the wheel:
        note-on, cutoff, wheel, note-off, note-on, volume, wheel, note-off
    Each block takes the next events of that cycle, so the note lists stay
    balanced over the run. The device has no hardware behind it: writes go
    into the queue, which no thread drains (it drops its oldest entries), so
    the figures are the engine's own cost.
*/
#include <benchmark/benchmark.h>

#include "TavikAudioProcessor.h"
#include "hardsid_standin.h"

#include <array>

namespace
{
constexpr int blockSize = 512;
constexpr int cycleLength = 8;

juce::MidiMessage cycleEvent (int index)
{
    switch (index % cycleLength)
    {
        case 0:  return juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
        case 1:  return juce::MidiMessage::controllerEvent (1, 74, index % 128);
        case 2:  return juce::MidiMessage::pitchWheel (1, (index * 97) % 16384);
        case 3:  return juce::MidiMessage::noteOff (1, 60);
        case 4:  return juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90);
        case 5:  return juce::MidiMessage::controllerEvent (1, 7, index % 128);
        case 6:  return juce::MidiMessage::pitchWheel (1, 8192);
        default: return juce::MidiMessage::noteOff (1, 64);
    }
}

// Eight consecutive blocks of numEvents events each: together they hold a
// whole number of cycles.
std::array<juce::MidiBuffer, cycleLength> makeBlocks (int numEvents)
{
    std::array<juce::MidiBuffer, cycleLength> blocks;
    int index = 0;

    for (auto& block : blocks)
        for (int i = 0; i < numEvents; ++i)
            block.addEvent (cycleEvent (index++), i * blockSize / juce::jmax (1, numEvents));

    return blocks;
}

// The least any processBlock of this kind does.
struct FloorProcessor
{
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        juce::ScopedNoDenormals noDenormals;
        buffer.clear();
        keyboardState.processNextMidiBuffer (midi, 0, buffer.getNumSamples(), true);
    }

    juce::MidiKeyboardState keyboardState;
};

template <typename Processor>
void runBlocks (benchmark::State& state, Processor& processor)
{
    const auto numEvents = (int) state.range (0);
    auto blocks = makeBlocks (numEvents);
    juce::AudioBuffer<float> audio (2, blockSize);
    size_t next = 0;

    for (auto _ : state)
    {
        processor.processBlock (audio, blocks[next]);
        next = (next + 1) % blocks.size();
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * numEvents);
}

void floorProcessBlock (benchmark::State& state)
{
    FloorProcessor floor;
    runBlocks (state, floor);
}

void engineProcessBlock (benchmark::State& state)
{
    HardSIDStandin_SetDeviceCount (0);   // no device: no reset pause, no write thread
    TavikAudioProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);
    runBlocks (state, processor);
}
}

BENCHMARK (floorProcessBlock)->Arg (0)->Arg (1)->Arg (16)->Arg (128);
BENCHMARK (engineProcessBlock)->Arg (0)->Arg (1)->Arg (16)->Arg (128);
