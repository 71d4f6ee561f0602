#include "TavikAudioProcessor.h"

#include <algorithm>

/*
    MIDI controllers and the pitch wheel play settings live. Each accepted
    message goes straight to parameterChanged, then is announced to the
    parameter's listeners (editor, host) under the parameter's index. The
    parameter object itself is never set, so the saved state keeps its values;
    the setting is marked as moved, so the next load, program change or init
    takes it back to the parameter. The announced value is no longer one a
    whole-state change set, so the editor's link copies it. All sound off and
    all notes off set nothing: they release the held notes.

    A message whose data bytes are not all 7-bit is malformed and never gets
    this far (see handleMidiEvent).
*/

namespace
{
    // The fractions controller values are scaled by, in single precision.
    constexpr float by15over127   = 0.11811024f;
    constexpr float by2047over127 = 16.11811f;
    constexpr float by4094over127 = 32.23622f;
    constexpr float by8over127    = 0.062992126f;
    constexpr float by24over127   = 0.18897638f;
    constexpr float by200over127  = 1.5748031f;

    constexpr float announceScale = 0.007874016f;   // 1/127: 127 announces exactly 1
    constexpr float wheelScale    = 0.00006103888f; // 1/16383

    struct ControllerRow
    {
        int controller;
        juce::String parameterID;   // built once, so the audio thread passes it without allocating
        float factor;               // passed value = v × factor − offset
        float offset;
        int announcedIndex;
        bool onlyWhileUnlinked;     // the controllers of voices 2 and 3
    };

    const ControllerRow controllerMap[] =
    {
        //  controller  ID             factor          offset   index  only unlinked
        {   7,          "SidVol",      by15over127,    0.0f,    0,     false },
        {   74,         "FilterFreq",  by2047over127,  0.0f,    47,    false },
        {   71,         "ResoNance",   by15over127,    0.0f,    48,    false },
        {   73,         "AttAck1",     by15over127,    0.0f,    2,     false },
        {   75,         "DeCay1",      by15over127,    0.0f,    5,     false },
        {   76,         "SuStain1",    by15over127,    0.0f,    8,     false },
        {   72,         "ReLease1",    by15over127,    0.0f,    11,    false },
        {   77,         "PulsW1",      by4094over127,  0.0f,    14,    false },
        {   20,         "AttAck2",     by15over127,    0.0f,    3,     true  },
        {   21,         "DeCay2",      by15over127,    0.0f,    6,     true  },
        {   22,         "SuStain2",    by15over127,    0.0f,    9,     true  },
        {   23,         "ReLease2",    by15over127,    0.0f,    12,    true  },
        {   24,         "PulsW2",      by4094over127,  0.0f,    15,    true  },
        {   25,         "AttAck3",     by15over127,    0.0f,    4,     true  },
        {   26,         "DeCay3",      by15over127,    0.0f,    7,     true  },
        {   27,         "SuStain3",    by15over127,    0.0f,    10,    true  },
        {   28,         "ReLease3",    by15over127,    0.0f,    13,    true  },
        {   29,         "PulsW3",      by4094over127,  0.0f,    16,    true  },
        {   78,         "OcTave1",     by8over127,     4.0f,    20,    false },
        {   79,         "SeMi1",       by24over127,    12.0f,   23,    false },
        {   70,         "CenT1",       by200over127,   100.0f,  26,    false },
        {   85,         "OcTave2",     by8over127,     4.0f,    21,    true  },
        {   86,         "SeMi2",       by24over127,    12.0f,   24,    true  },
        {   87,         "CenT2",       by200over127,   100.0f,  27,    true  },
        {   88,         "OcTave3",     by8over127,     4.0f,    22,    true  },
        {   89,         "SeMi3",       by24over127,    12.0f,   25,    true  },
        {   90,         "CenT3",       by200over127,   100.0f,  28,    true  },
    };

    constexpr int releasingControllers[] = { 120, 123 };   // all sound off, all notes off

    const juce::String pitchBenderID { "PitchBender" };
    constexpr int pitchBenderIndex = 63;
    constexpr int wheelCentre = 8192;
}

// Called with engineLock free: the announcement must not run under it.
void TavikAudioProcessor::handleController (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto number = (int) data[1];
    const auto value = (float) data[2];

    if (std::find (std::begin (releasingControllers), std::end (releasingControllers), number) != std::end (releasingControllers))
    {
        releaseAllNotes();
        return;
    }

    const auto row = std::find_if (std::begin (controllerMap), std::end (controllerMap),
                                   [number] (const ControllerRow& r) { return r.controller == number; });

    if (row == std::end (controllerMap))
        return;

    if (row->onlyWhileUnlinked && linkEnabled.load (std::memory_order_relaxed))
        return;

    playSetting (row->parameterID, row->announcedIndex, value * row->factor - row->offset, value * announceScale);
}

// Called with engineLock free, as handleController.
void TavikAudioProcessor::handlePitchWheel (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto position = (data[2] << 7) | data[1];   // 0..16383, centre 8192

    playSetting (pitchBenderID, pitchBenderIndex, (float) position - (float) wheelCentre,
                 position == wheelCentre ? 0.5f : (float) position * wheelScale);
}

// The setting takes the value at once and stays marked as moved until the
// parameter's value is taken back; then the parameter's listeners hear the
// value, with engineLock free.
void TavikAudioProcessor::playSetting (const juce::String& parameterID, int index, float value, float announcedValue)
{
    {
        const juce::ScopedLock sl (engineLock);
        parameterChanged (parameterID, value);
        movedByController[index] = true;
        parameterChanges.noteAnnounced (index);
    }

    sendParamChangeMessageToListeners (index, announcedValue);
}

/*  A setting a controller or the wheel moved takes its parameter's value
    again, and the parameter's listeners (the editor's control, the host)
    hear that value. A setting that was not moved gets no call and no write.
    Called with engineLock free, never inside a parameter's notification. */
void TavikAudioProcessor::takeParameterBack (int index, bool byWholeState)
{
    auto& parameter = *static_cast<RecordedParameter*> (getParameters()[index]);

    {
        const juce::ScopedLock sl (engineLock);

        if (! movedByController[index])
            return;

        parameterChanged (parameter.paramID, parameter.get());   // clears the mark

        // Before the editor's control moves, so that its link copies nothing.
        if (byWholeState)
            parameterChanges.noteTakenBack (index);
    }

    parameter.sendValueChangedMessageToListeners (parameter.getValue());
}

// After a state load, a program change or an init: the sound follows the
// parameters again, whatever a controller did before.
void TavikAudioProcessor::takeParametersBack()
{
    for (const auto& row : parameterTable)
        takeParameterBack (row.index, true);
}
