#pragma once

#include "ProcessorFixture.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

//==============================================================================
// One step of a played sequence: a MIDI message, or a parameter set the way
// the host or the editor sets it.
struct Step
{
    juce::MidiMessage midi;
    const char* parameterID = nullptr;
    float value = 0.0f;
};

inline Step on (int note, int velocity = 100, int channel = 1)
{
    return { juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) };
}

inline Step off (int note, int channel = 1)
{
    return { juce::MidiMessage::noteOff (channel, note) };
}

inline Step cc (int controller, int value, int channel = 1)
{
    return { juce::MidiMessage::controllerEvent (channel, controller, value) };
}

inline Step wheel (int position, int channel = 1)
{
    return { juce::MidiMessage::pitchWheel (channel, position) };
}

inline Step set (const char* parameterID, float value)
{
    return { {}, parameterID, value };
}

//==============================================================================
// Plays MIDI through processBlock on the fixture's processor.
class EngineTest : public ProcessorTest
{
protected:
    static constexpr int blockSize = 512;

    // Plays one block holding these messages, in this order.
    void playBlock (const std::vector<juce::MidiMessage>& messages)
    {
        juce::MidiBuffer midi;
        int position = 0;

        for (const auto& m : messages)
            midi.addEvent (m, position++);

        juce::AudioBuffer<float> audio (2, blockSize);
        processor->processBlock (audio, midi);
    }

    // Runs the steps; MIDI messages in a row share one block. Returns the
    // register writes they queued.
    std::vector<RegWrite> run (const std::vector<Step>& steps)
    {
        markWrites();
        std::vector<juce::MidiMessage> block;

        for (const auto& step : steps)
        {
            if (step.parameterID == nullptr)
            {
                block.push_back (step.midi);
                continue;
            }

            if (! block.empty())
                playBlock (std::exchange (block, {}));

            setParameter (step.parameterID, step.value);
        }

        if (! block.empty())
            playBlock (block);

        return newWrites();
    }
};

//==============================================================================
// Expected register writes, with every tuning offset at 0 and the default
// pulse waveform on each voice.
using Writes = std::vector<RegWrite>;

inline Writes operator+ (Writes a, const Writes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

inline int voiceBase (int voice) { return 7 * (voice - 1); }

// A frequency's two register writes, low byte first; none when the chip
// cannot take it.
inline Writes frequency (int voice, double hz)
{
    const auto word = HardSIDDevice::frequencyWord ((float) hz);

    if (word < 0 || word > 0xFFFF)
        return {};

    return { { voiceBase (voice), word & 0xFF }, { voiceBase (voice) + 1, word >> 8 } };
}

inline double noteHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

inline Writes tune (int voice, int note)  { return frequency (voice, noteHz (note)); }
inline Writes gate (int voice, bool open) { return { { voiceBase (voice) + 4, 0x40 | (open ? 1 : 0) } }; }
inline Writes volume (int v)              { return { { 24, v } }; }
