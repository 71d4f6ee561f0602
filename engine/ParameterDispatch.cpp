#include "TavikAudioProcessor.h"

#include <cmath>
#include <utility>

/*
    Where a parameter value becomes processor state and, for the settings that
    live in the chip, register writes. Every change arrives here: from the
    editor, the host, state loads and programs, and (directly, never touching
    the parameter objects) from controllers, the pitch wheel and the velocity.
*/
namespace
{
    enum class Setting
    {
        volume, attack, decay, sustain, release, pulseWidth, voiceOn, octave, semitone, cent,
        waveform, ringMod, sync, cutoff, resonance, filterScale, filterRouting, filterMode,
        velToVolume, legatoMode, notePriority, midiChannel, link, reset, init, pitchBend,
        bendAssign, mode, tune
    };

    // The IDs of a row name voices 1..3 or the kinds 1..4 of a four-switch
    // field, in that order. Waveform rows carry their kind: 1 triangle,
    // 2 sawtooth, 3 pulse, 4 noise.
    struct DispatchRow
    {
        std::array<const char*, 4> ids;
        Setting setting;
        juce::uint8 waveformKind = 0;
    };

    const DispatchRow dispatchTable[] =
    {
        { { "SidVol" },                                      Setting::volume },
        { { "AttAck1", "AttAck2", "AttAck3" },               Setting::attack },
        { { "DeCay1", "DeCay2", "DeCay3" },                  Setting::decay },
        { { "SuStain1", "SuStain2", "SuStain3" },            Setting::sustain },
        { { "ReLease1", "ReLease2", "ReLease3" },            Setting::release },
        { { "PulsW1", "PulsW2", "PulsW3" },                  Setting::pulseWidth },
        { { "VoiCe1", "VoiCe2", "VoiCe3" },                  Setting::voiceOn },
        { { "OcTave1", "OcTave2", "OcTave3" },               Setting::octave },
        { { "SeMi1", "SeMi2", "SeMi3" },                     Setting::semitone },
        { { "CenT1", "CenT2", "CenT3" },                     Setting::cent },
        { { "NoiSe1", "NoiSe2", "NoiSe3" },                  Setting::waveform, 4 },
        { { "PulSe1", "PulSe2", "PulSe3" },                  Setting::waveform, 3 },
        { { "SaW1", "SaW2", "SaW3" },                        Setting::waveform, 2 },
        { { "TriA1", "TriA2", "TriA3" },                     Setting::waveform, 1 },
        { { "RingMod1", "RingMod2", "RingMod3" },            Setting::ringMod },
        { { "SynC1", "SynC2", "SynC3" },                     Setting::sync },
        { { "FilterFreq" },                                  Setting::cutoff },
        { { "ResoNance" },                                   Setting::resonance },
        { { "FilterScale" },                                 Setting::filterScale },
        { { "FilTer1", "FilTer2", "FilTer3", "FilTerIn" },   Setting::filterRouting },
        { { "FilTerLP", "FilTerBP", "FilTerHP", "FilTer3OFF" }, Setting::filterMode },
        { { "VelVol" },                                      Setting::velToVolume },
        { { "LegatoMode" },                                  Setting::legatoMode },
        { { "NotePriorityMode" },                            Setting::notePriority },
        { { "MidiChannel" },                                 Setting::midiChannel },
        { { "LinkButton" },                                  Setting::link },
        { { "ResetButton" },                                 Setting::reset },
        { { "InitButton" },                                  Setting::init },
        { { "PitchBender" },                                 Setting::pitchBend },
        { { "BeNd1", "BeNd2", "BeNd3" },                     Setting::bendAssign },
        { { "ModeButton" },                                  Setting::mode },
        { { "TuNe" },                                        Setting::tune },
    };

    struct DispatchTarget
    {
        const DispatchRow* row = nullptr;
        int n = 0;   // voice 1..3 or kind 1..4; 1 for single-ID rows
    };

    // IDs are compared exactly, letter case included; the first match decides.
    DispatchTarget findTarget (const juce::String& parameterID) noexcept
    {
        for (const auto& row : dispatchTable)
            for (size_t i = 0; i < row.ids.size() && row.ids[i] != nullptr; ++i)
                if (parameterID == row.ids[i])
                    return { &row, (int) i + 1 };

        return {};
    }

    // Each parameter's target, by parameter index, found once when the
    // library loads: a change finds its row by one hash look-up of its ID
    // and compares no IDs on the way.
    const auto targetsByIndex = []
    {
        std::array<DispatchTarget, parameterTable.size()> targets {};

        for (const auto& row : parameterTable)
            targets[(size_t) row.index] = findTarget (row.id);

        return targets;
    }();

    // Whole-number settings keep the value truncated toward zero.
    int trunc (float value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) juce::jlimit (-2147483648.0f, 2147483520.0f, value);
    }

    bool flag (float value) noexcept { return value != 0.0f; }

    // The single-precision number nearest to 71/2047: scales 0..2047 to 0..71.
    constexpr float cutoffScale = 0.034684904f;

    juce::uint8 fieldOf (const bool (&flags)[4]) noexcept
    {
        return (juce::uint8) ((flags[0] ? 1 : 0) | (flags[1] ? 2 : 0) | (flags[2] ? 4 : 0) | (flags[3] ? 8 : 0));
    }
}

//==============================================================================
void TavikAudioProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    const auto* parameterRow = findParameterRow (parameterID);

    if (parameterRow == nullptr)
        return;

    const auto target = targetsByIndex[(size_t) parameterRow->index];

    if (target.row == nullptr)
        return;

    const auto setting = target.row->setting;

    // These two act on the whole processor. Here, inside the parameter's
    // notification, each does only its instant part and hands the rest to
    // the message thread (see the class comment).
    if (setting == Setting::reset)
    {
        handResetOver();
        return;
    }

    if (setting == Setting::init)
    {
        if (parameterChanges.isReplacingOnThisThread())
            return;   // set from the tree of a state load, a program or an init

        // Every held note is released, its gate closed: the init forgets
        // the keys, so their note-offs would find nothing to close.
        releaseAllNotes();

        // Taken after "InitButton" recorded its own change, so the init
        // puts it back to its default.
        handInitOver (parameterChanges.takeTicket());
        return;
    }

    const juce::ScopedLock sl (engineLock);

    // The copy follows this value from now on; a controller that brings it
    // marks the setting as moved again once this returns.
    movedByController[parameterRow->index] = false;

    const int v = target.n - 1;   // array index of voice n or kind n
    const auto voice = (juce::uint8) target.n;
    auto& chip = *hardSIDDevice;

    switch (setting)
    {
        case Setting::volume:       volume = trunc (value);          chip.setVolume ((juce::uint8) volume); break;
        case Setting::attack:       attack[v] = trunc (value);       chip.setAttack (voice, (juce::uint8) attack[v]); break;
        case Setting::decay:        decay[v] = trunc (value);        chip.setDecay (voice, (juce::uint8) decay[v]); break;
        case Setting::sustain:      sustain[v] = trunc (value);      chip.setSustain (voice, (juce::uint8) sustain[v]); break;
        case Setting::release:      release[v] = trunc (value);      chip.setRelease (voice, (juce::uint8) release[v]); break;
        case Setting::pulseWidth:   pulseWidth[v] = trunc (value);   chip.setPulseWidth (voice, (juce::uint16) pulseWidth[v]); break;
        case Setting::voiceOn:      voiceOn[v] = flag (value);       break;
        case Setting::octave:       octave[v] = trunc (value);       break;
        case Setting::semitone:     semitone[v] = trunc (value);     break;
        case Setting::cent:         cent[v] = value;                 break;
        case Setting::waveform:     setWaveformBit (voice, target.row->waveformKind, flag (value)); break;
        case Setting::ringMod:      ringModOn[v] = flag (value);     chip.setRingModulation (voice, ringModOn[v]); break;
        case Setting::sync:         syncOn[v] = flag (value);        chip.setSync (voice, syncOn[v]); break;
        case Setting::cutoff:
            filterCutoff = filterScale ? trunc (value * cutoffScale) : trunc (value);
            chip.setFilterCutoff ((juce::uint16) filterCutoff);
            break;
        case Setting::resonance:    filterResonance = trunc (value); chip.setResonance ((juce::uint8) filterResonance); break;
        case Setting::filterScale:  filterScale = flag (value);      break;   // heard from the next cutoff change
        case Setting::filterRouting: setFilterRoutingBit ((juce::uint8) target.n, flag (value)); break;
        case Setting::filterMode:   setFilterModeBit ((juce::uint8) target.n, flag (value)); break;
        case Setting::velToVolume:  velToVolume = flag (value);      break;
        case Setting::legatoMode:   legatoMode = trunc (value);      break;
        case Setting::notePriority: notePriority = trunc (value);    break;
        case Setting::midiChannel:
        {
            // Keys held on the old channel may never be released on the new
            // one: their notes end here.
            const auto previous = std::exchange (midiChannel, trunc (value));

            if (midiChannel != previous)
                releaseAllNotes();

            break;
        }
        case Setting::link:         linkEnabled.store (flag (value), std::memory_order_relaxed); break;
        case Setting::pitchBend:    pitchBend = value;               applyPitchBend (false); break;
        case Setting::bendAssign:   bendAssign[v] = flag (value);    break;
        case Setting::tune:         tune = value;                    break;

        case Setting::mode:
            polyMode.store (flag (value), std::memory_order_relaxed);
            ++notesReleased;
            voiceNotes.clearQuick();
            heldNotes.clearQuick();
            for (juce::uint8 n = 1; n <= numVoices; ++n)
                chip.gateOff (n);
            break;

        case Setting::reset:
        case Setting::init:
            break;
    }
}

//==============================================================================
// A four-switch chip field: set one switch, rebuild the field, send it.

void TavikAudioProcessor::setFilterModeBit (juce::uint8 kind, bool on)
{
    const juce::ScopedLock sl (engineLock);
    filterMode[kind - 1] = on;
    hardSIDDevice->setFilterMode (fieldOf (filterMode));
}

void TavikAudioProcessor::setFilterRoutingBit (juce::uint8 kind, bool on)
{
    const juce::ScopedLock sl (engineLock);
    filterRouting[kind - 1] = on;
    hardSIDDevice->setFilterRouting (fieldOf (filterRouting));
}

void TavikAudioProcessor::setWaveformBit (juce::uint8 voice, juce::uint8 kind, bool on)
{
    const juce::ScopedLock sl (engineLock);
    waveformOn[voice - 1][kind - 1] = on;
    hardSIDDevice->setWaveform (voice, fieldOf (waveformOn[voice - 1]));
}

//==============================================================================
// Runs on the message thread, never inside a parameter's notification.
void TavikAudioProcessor::resetAndResend()
{
    // The device pauses 300 ms inside its reset with nothing of ours held,
    // so block processing goes on meanwhile.
    hardSIDDevice->reset();

    const juce::ScopedLock ordered (stateLock);
    const juce::ScopedLock sl (engineLock);
    auto& chip = *hardSIDDevice;

    sendVolumeEnvelopesAndPulseWidths();

    for (juce::uint8 kind = 1; kind <= 4; ++kind)
        for (juce::uint8 n = 1; n <= numVoices; ++n)
            setWaveformBit (n, kind, waveformOn[n - 1][kind - 1]);

    for (juce::uint8 n = 1; n <= numVoices; ++n)
        chip.setRingModulation (n, ringModOn[n - 1]);

    for (juce::uint8 n = 1; n <= numVoices; ++n)
        chip.setSync (n, syncOn[n - 1]);

    chip.setFilterCutoff ((juce::uint16) filterCutoff);
    chip.setResonance ((juce::uint8) filterResonance);

    for (juce::uint8 kind = 1; kind <= 4; ++kind)
        setFilterRoutingBit (kind, filterRouting[kind - 1]);

    for (juce::uint8 kind = 1; kind <= 4; ++kind)
        setFilterModeBit (kind, filterMode[kind - 1]);
}
