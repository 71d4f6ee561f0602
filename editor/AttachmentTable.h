/*
 * Holds the parameter-to-control bindings as constexpr data and checks them against ControlTable
 * at compile time. controlIndices resolves each row's control name to a ControlTable position.
 * isWellFormed walks the rows with those positions, checking numbering, existence, kind
 * compatibility and uniqueness, and a static_assert turns any failure into a build error.
 * indexOfParameter maps a parameter ID to its row index, either at run time or in constant
 * expressions. Nothing here holds state.
 */
#pragma once

#include "ControlTable.h"

#include <array>

/*
    The 70 parameter bindings as data: each row binds one parameter to one
    control of ControlTable by one of JUCE's parameter attachments.

    The editor makes the attachments in row order once every control exists,
    and destroys them in the same order, first thing in its destructor. The
    rows follow the parameter order except rows 62 to 65, which bind
    ResetButton, InitButton, LinkButton and PitchBender in that order.
*/
namespace AttachmentTable
{
    // Which JUCE attachment type a row needs; isWellFormed maps each kind to the ControlTable
    // kinds it may bind.
    enum class Kind
    {
        slider,     // AudioProcessorValueTreeState::SliderAttachment on a juce::Slider
        button,     // AudioProcessorValueTreeState::ButtonAttachment on a juce::Button
        comboBox    // AudioProcessorValueTreeState::ComboBoxAttachment on a juce::ComboBox
    };

    // One binding. Its strings are literals, which lets the rows live in a constexpr array.
    struct Row
    {
        // Counts from 1 and must equal the row's position plus one, so inserting a row means
        // renumbering every row after it.
        int row;
        // Only uniqueness within this table is checked here.
        const char* parameterID;
        Kind kind;
        const char* control;     // the control's component name
    };

    // Short aliases, so the table's kind column reads as one word.
    constexpr auto slider   = Kind::slider;
    constexpr auto button   = Kind::button;
    constexpr auto comboBox = Kind::comboBox;

    inline constexpr Row rows[] =
    {
        // row  parameter ID         kind      control
        {  1, "SidVol",           slider,   "sidvolume slider" },
        {  2, "VelVol",           button,   "Vel2Vol button" },
        {  3, "AttAck1",          slider,   "attack1 slider" },
        {  4, "AttAck2",          slider,   "attack2 slider" },
        {  5, "AttAck3",          slider,   "attack3 slider" },
        {  6, "DeCay1",           slider,   "decay1 slider" },
        {  7, "DeCay2",           slider,   "decay2 slider" },
        {  8, "DeCay3",           slider,   "decay3 slider" },
        {  9, "SuStain1",         slider,   "sustain1 slider" },
        { 10, "SuStain2",         slider,   "sustain2 slider" },
        { 11, "SuStain3",         slider,   "sustain3 slider" },
        { 12, "ReLease1",         slider,   "release1 slider" },
        { 13, "ReLease2",         slider,   "release2 slider" },
        { 14, "ReLease3",         slider,   "release3 slider" },
        { 15, "PulsW1",           slider,   "pulsew1 slider" },
        { 16, "PulsW2",           slider,   "pulsew2 slider" },
        { 17, "PulsW3",           slider,   "pulsew3 slider" },
        { 18, "VoiCe1",           button,   "voice1 toggle button" },
        { 19, "VoiCe2",           button,   "voice2 toggle button" },
        { 20, "VoiCe3",           button,   "voice3 toggle button" },
        { 21, "OcTave1",          slider,   "octave1 slider" },
        { 22, "OcTave2",          slider,   "octave2 slider" },
        { 23, "OcTave3",          slider,   "octave3 slider" },
        { 24, "SeMi1",            slider,   "semi1 slider" },
        { 25, "SeMi2",            slider,   "semi2 slider" },
        { 26, "SeMi3",            slider,   "semi3 slider" },
        { 27, "CenT1",            slider,   "cent1 slider" },
        { 28, "CenT2",            slider,   "cent2 slider" },
        { 29, "CenT3",            slider,   "cent3 slider" },
        { 30, "NoiSe1",           button,   "noise1 toggle button" },
        { 31, "NoiSe2",           button,   "noise2 toggle button" },
        { 32, "NoiSe3",           button,   "noise3 toggle button" },
        { 33, "PulSe1",           button,   "pulse1 toggle button" },
        { 34, "PulSe2",           button,   "pulse2 toggle button" },
        { 35, "PulSe3",           button,   "pulse3 toggle button" },
        { 36, "SaW1",             button,   "saw1 toggle button" },
        { 37, "SaW2",             button,   "saw2 toggle button" },
        { 38, "SaW3",             button,   "saw3 toggle button" },
        { 39, "TriA1",            button,   "tria1 toggle button" },
        { 40, "TriA2",            button,   "tria2 toggle button" },
        { 41, "TriA3",            button,   "tria3 toggle button" },
        { 42, "RingMod1",         button,   "ringmod1 toggle button" },
        { 43, "RingMod2",         button,   "ringmod2 toggle button" },
        { 44, "RingMod3",         button,   "ringmod3 toggle button" },
        { 45, "SynC1",            button,   "syn1 toggle button" },
        { 46, "SynC2",            button,   "sync2 toggle button" },
        { 47, "SynC3",            button,   "sync3 toggle button" },
        { 48, "FilterFreq",       slider,   "cutoff slider" },
        { 49, "ResoNance",        slider,   "resonance slider" },
        { 50, "FilterScale",      button,   "scale toggle button" },
        { 51, "FilTer1",          button,   "Filer1 toggle button" },
        { 52, "FilTer2",          button,   "Filter2 toggle button" },
        { 53, "FilTer3",          button,   "Filter3 toggle button" },
        { 54, "FilTerIn",         button,   "FilterIn toggle button" },
        { 55, "FilTerLP",         button,   "lowpass toggle button" },
        { 56, "FilTerBP",         button,   "band pass toggle button" },
        { 57, "FilTerHP",         button,   "high pass toggle button" },
        { 58, "FilTer3OFF",       button,   "3off toggle button" },
        { 59, "LegatoMode",       comboBox, "legatomode" },
        { 60, "NotePriorityMode", comboBox, "noteprioritymode" },
        { 61, "MidiChannel",      comboBox, "midichannel" },
        { 62, "ResetButton",      button,   "reset button" },
        { 63, "InitButton",       button,   "init button" },
        { 64, "LinkButton",       button,   "link button" },
        { 65, "PitchBender",      slider,   "pitchbend slider" },
        { 66, "BeNd1",            button,   "bend1 toggle button" },
        { 67, "BeNd2",            button,   "bend2 toggle button" },
        { 68, "BeNd3",            button,   "bend3 toggle button" },
        { 69, "ModeButton",       button,   "mode button" },
        { 70, "TuNe",             slider,   "tune slider" },
    };

    constexpr int numAttachments = (int) std::size (rows);
    // Pins the count, so adding or removing a row fails here until 70 is updated.
    static_assert (numAttachments == 70);

    /** The controls of the rows, as indices into ControlTable::rows. */
    constexpr std::array<int, numAttachments> controlIndices()
    {
        // Zero-initialised so the loop can fill it during constant evaluation.
        std::array<int, numAttachments> indices {};

        // isWellFormed treats a negative result as a name with no control.
        for (int i = 0; i < numAttachments; ++i)
            indices[(size_t) i] = ControlTable::indexOf (rows[i].control);

        return indices;
    }

    // Checks each row in order and stops at the first failure: numbering, a resolved control, a
    // matching kind, and then no earlier row with the same control or parameter ID. The duplicate
    // test compares every pair, 70 × 69 / 2 = 2415 comparisons, all evaluated when the
    // static_assert below compiles.
    constexpr bool isWellFormed()
    {
        const auto indices = controlIndices();

        for (int i = 0; i < numAttachments; ++i)
        {
            const auto& row = rows[i];

            if (row.row != i + 1 || indices[(size_t) i] < 0)
                return false;

            // A slider needs a knob and a comboBox needs a combo; a button is the only kind with
            // two choices, a toggle or an imageButton.
            const auto kind = ControlTable::rows[indices[(size_t) i]].kind;
            const bool fits = row.kind == slider   ? kind == ControlTable::Kind::knob
                            : row.kind == comboBox ? kind == ControlTable::Kind::combo
                                                   : (kind == ControlTable::Kind::toggle || kind == ControlTable::Kind::imageButton);
            if (! fits)
                return false;

            // Comparing through string_view compares the characters, not the pointers, so two
            // equal IDs in separate literals are still caught.
            for (int j = 0; j < i; ++j)
                if (indices[(size_t) j] == indices[(size_t) i]
                     || std::string_view (rows[j].parameterID) == row.parameterID)
                    return false;
        }

        return true;
    }

    // Any failing check above stops the build with this message.
    static_assert (isWellFormed(), "every row names a control of its kind, each control and parameter once");

    /** The row that binds this parameter, or -1. */
    constexpr int indexOfParameter (std::string_view parameterID)
    {
        // A linear search that returns a 0-based index, one less than the row number: SidVol gives
        // 0, ResetButton 61 and TuNe 69, while an unknown ID gives -1.
        for (int i = 0; i < numAttachments; ++i)
            if (parameterID == rows[i].parameterID)
                return i;

        return -1;
    }
}
