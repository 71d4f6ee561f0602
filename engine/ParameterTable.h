/*
 * Describes every parameter as one constant table row: index, ID, display name, range, default and
 * how its value reads as text. Two look-ups find rows by exact ID: parameterIndexOf scans the
 * table and can run at compile time, and findParameterRow uses a hash map built from the table
 * when the library loads. The processor makes one parameter per row in table order and listens to
 * each ID. The saved-state reader uses findParameterRow to drop unknown IDs and to clamp loaded
 * values to the row's range.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <string_view>

/*
    The 70 parameters. A parameter's row is its index in the processor's
    parameter list, which hosts address by number and controllers announce
    under; the IDs are what saved states and the editor use. Neither may ever
    change.
*/
enum class ParameterKind
{
    number,   // whole numbers, shown as the number
    choice,   // whole numbers that pick an item; hosts show the number
    // Read through onOffValueToText, which splits at 0.5, so a stored 0.7 shows as "On"; only the
    // exact text "On" reads back as 1.
    onOff     // 0 or 1, shown as "Off" and "On"
};

// One parameter's fixed description; rows are constexpr and live for the whole program, so the
// pointers that findParameterRow returns never dangle.
struct ParameterRow
{
    // Equals the row's position in parameterTable, as every shown row does. The processor adds
    // parameters in table order and then reaches each one as getParameters()[row.index], so a gap
    // or a swap would pair a row with another parameter.
    int index;
    // The key for both look-ups and for the "id" property in saved trees. Comparison is exact, so
    // "sidvol" does not find "SidVol".
    const char* id;
    const char* name;
    // Inclusive bounds. A loaded value is snapped to this range in whole steps: for PulsW1, 5000
    // becomes 4094 and 12.6 becomes 13.
    float start, end;
    // Used when a replacement tree has no child for this ID. Every shown default lies inside its
    // range on a whole step, so it needs no snapping.
    float defaultValue;
    // Every onOff row spans 0..1, which matches the 0.5 split used for its text.
    ParameterKind kind;
};

namespace ParameterTableRows
{
using K = ParameterKind;

// The array size fixes the parameter count. movedByController in the processor is sized from
// parameterTable.size(), so adding a row changes both, and row order is the parameter order that
// hosts see.
inline constexpr std::array<ParameterRow, 70> parameterTable
{ {
    //  index  ID                   display name     range           default  texts
    {  0, "SidVol",           "SIDVolume",     0.0f,    15.0f,   15.0f, K::number },
    {  1, "VelVol",           "Velocity",      0.0f,     1.0f,    0.0f, K::onOff  },
    {  2, "AttAck1",          "Attack1",       0.0f,    15.0f,    1.0f, K::number },
    {  3, "AttAck2",          "Attack2",       0.0f,    15.0f,    1.0f, K::number },
    {  4, "AttAck3",          "Attack3",       0.0f,    15.0f,    1.0f, K::number },
    {  5, "DeCay1",           "Decay1",        0.0f,    15.0f,    7.0f, K::number },
    {  6, "DeCay2",           "Decay2",        0.0f,    15.0f,    7.0f, K::number },
    {  7, "DeCay3",           "Decay3",        0.0f,    15.0f,    7.0f, K::number },
    {  8, "SuStain1",         "Sustain1",      0.0f,    15.0f,    7.0f, K::number },
    {  9, "SuStain2",         "Sustain2",      0.0f,    15.0f,    7.0f, K::number },
    { 10, "SuStain3",         "Sustain3",      0.0f,    15.0f,    7.0f, K::number },
    { 11, "ReLease1",         "Release1",      0.0f,    15.0f,    7.0f, K::number },
    { 12, "ReLease2",         "Release2",      0.0f,    15.0f,    7.0f, K::number },
    { 13, "ReLease3",         "Release3",      0.0f,    15.0f,    7.0f, K::number },
    { 14, "PulsW1",           "Pulswith1",     1.0f,  4094.0f, 1024.0f, K::number },
    { 15, "PulsW2",           "Pulswith2",     1.0f,  4094.0f, 1024.0f, K::number },
    { 16, "PulsW3",           "Pulswith3",     1.0f,  4094.0f, 1024.0f, K::number },
    { 17, "VoiCe1",           "Voice1",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 18, "VoiCe2",           "Voice2",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 19, "VoiCe3",           "Voice3",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 20, "OcTave1",          "Octave1",      -4.0f,     4.0f,    0.0f, K::number },
    { 21, "OcTave2",          "Octave2",      -4.0f,     4.0f,    0.0f, K::number },
    { 22, "OcTave3",          "Octave3",      -4.0f,     4.0f,    0.0f, K::number },
    { 23, "SeMi1",            "Semitone1",   -12.0f,    12.0f,    0.0f, K::number },
    { 24, "SeMi2",            "Semitone2",   -12.0f,    12.0f,    0.0f, K::number },
    { 25, "SeMi3",            "Semitone3",   -12.0f,    12.0f,    0.0f, K::number },
    { 26, "CenT1",            "Cent1",      -100.0f,   100.0f,    0.0f, K::number },
    { 27, "CenT2",            "Cent2",      -100.0f,   100.0f,    0.0f, K::number },
    { 28, "CenT3",            "Cent3",      -100.0f,   100.0f,    0.0f, K::number },
    { 29, "NoiSe1",           "Noise1",        0.0f,     1.0f,    0.0f, K::onOff  },
    { 30, "NoiSe2",           "Noise2",        0.0f,     1.0f,    0.0f, K::onOff  },
    { 31, "NoiSe3",           "Noise3",        0.0f,     1.0f,    0.0f, K::onOff  },
    { 32, "PulSe1",           "Pulse1",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 33, "PulSe2",           "Pulse2",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 34, "PulSe3",           "Pulse3",        0.0f,     1.0f,    1.0f, K::onOff  },
    { 35, "SaW1",             "Saw1",          0.0f,     1.0f,    0.0f, K::onOff  },
    { 36, "SaW2",             "Saw2",          0.0f,     1.0f,    0.0f, K::onOff  },
    { 37, "SaW3",             "Saw3",          0.0f,     1.0f,    0.0f, K::onOff  },
    { 38, "TriA1",            "Tria1",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 39, "TriA2",            "Tria2",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 40, "TriA3",            "Tria3",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 41, "RingMod1",         "Ringmod1",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 42, "RingMod2",         "Ringmod2",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 43, "RingMod3",         "Ringmod3",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 44, "SynC1",            "Sync1",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 45, "SynC2",            "Sync2",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 46, "SynC3",            "Sync3",         0.0f,     1.0f,    0.0f, K::onOff  },
    { 47, "FilterFreq",       "Cutoff",        0.0f,  2047.0f,    0.0f, K::number },
    { 48, "ResoNance",        "Resonance",     0.0f,    15.0f,    0.0f, K::number },
    { 49, "FilterScale",      "Filterscale",   0.0f,     1.0f,    0.0f, K::onOff  },
    { 50, "FilTer1",          "Filter1",       0.0f,     1.0f,    0.0f, K::onOff  },
    { 51, "FilTer2",          "Filter2",       0.0f,     1.0f,    0.0f, K::onOff  },
    { 52, "FilTer3",          "Filter3",       0.0f,     1.0f,    0.0f, K::onOff  },
    { 53, "FilTerIn",         "FilterIn",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 54, "FilTerLP",         "LowPass",       0.0f,     1.0f,    0.0f, K::onOff  },
    { 55, "FilTerBP",         "BandPass",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 56, "FilTerHP",         "HighPass",      0.0f,     1.0f,    0.0f, K::onOff  },
    { 57, "FilTer3OFF",       "3OFF",          0.0f,     1.0f,    0.0f, K::onOff  },
    { 58, "LegatoMode",       "Legatomode",    0.0f,     2.0f,    0.0f, K::choice },
    { 59, "NotePriorityMode", "Notepriority",  0.0f,     2.0f,    0.0f, K::choice },
    { 60, "MidiChannel",      "Midichannel",   0.0f,    16.0f,    0.0f, K::choice },
    { 61, "LinkButton",       "Linkbutton",    0.0f,     1.0f,    0.0f, K::onOff  },
    { 62, "ResetButton",      "ReSetbutton",   0.0f,     1.0f,    0.0f, K::onOff  },
    { 63, "PitchBender",      "Pitchbender", -8191.0f, 8191.0f,   0.0f, K::number },
    { 64, "InitButton",       "InItbutton",    0.0f,     1.0f,    0.0f, K::onOff  },
    { 65, "BeNd1",            "Bend1",         0.0f,     1.0f,    1.0f, K::onOff  },
    { 66, "BeNd2",            "Bend2",         0.0f,     1.0f,    1.0f, K::onOff  },
    { 67, "BeNd3",            "Bend3",         0.0f,     1.0f,    1.0f, K::onOff  },
    { 68, "ModeButton",       "Modebutton",    0.0f,     1.0f,    0.0f, K::onOff  },
    { 69, "TuNe",             "Tune",       -100.0f,   100.0f,    0.0f, K::number },
} };
} // namespace ParameterTableRows

using ParameterTableRows::parameterTable;

/** The index of the parameter with this ID (compared exactly), or -1. */
constexpr int parameterIndexOf (std::string_view parameterID)
{
    // A linear walk over all rows. It returns the first row whose ID matches, so if two rows
    // shared an ID, the later one would never be found.
    for (const auto& row : parameterTable)
        if (parameterID == row.id)
            return row.index;

    // Reached for any ID that matches no row exactly, including one that differs only in letter
    // case.
    return -1;
}

/** "On" from 0.5 up, "Off" below. */
juce::String onOffValueToText (float value);

/** 1 for exactly "On", 0 for any other text. */
float onOffTextToValue (const juce::String& text);

/** The row with this ID (compared exactly, letter case included), or nullptr. */
const ParameterRow* findParameterRow (const juce::String& parameterID) noexcept;
