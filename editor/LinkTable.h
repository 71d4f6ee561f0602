#pragma once

#include "AttachmentTable.h"
#include "ParameterTable.h"

/*
    The link pairs as data: while link is on, a change of a row's voice-1
    slider is copied to its voice-2 and voice-3 sliders, and those sixteen
    sliders are disabled. The editor's timer walks the rows in this order.
    The parameters column names what the attachments bind the three sliders
    to; it is checked against AttachmentTable, not used at run time.
*/
namespace LinkTable
{
    struct Row
    {
        int row;
        const char* voice1;     // carries the row's copy handler
        const char* voice2;     // linked
        const char* voice3;     // linked
        const char* parameters[3];
    };

    inline constexpr Row rows[] =
    {
        // row  voice-1 slider      linked voice-2 slider  linked voice-3 slider  parameters
        { 1, "attack1 slider",  "attack2 slider",  "attack3 slider",  { "AttAck1",  "AttAck2",  "AttAck3" } },
        { 2, "decay1 slider",   "decay2 slider",   "decay3 slider",   { "DeCay1",   "DeCay2",   "DeCay3" } },
        { 3, "sustain1 slider", "sustain2 slider", "sustain3 slider", { "SuStain1", "SuStain2", "SuStain3" } },
        { 4, "release1 slider", "release2 slider", "release3 slider", { "ReLease1", "ReLease2", "ReLease3" } },
        { 5, "pulsew1 slider",  "pulsew2 slider",  "pulsew3 slider",  { "PulsW1",   "PulsW2",   "PulsW3" } },
        { 6, "octave1 slider",  "octave2 slider",  "octave3 slider",  { "OcTave1",  "OcTave2",  "OcTave3" } },
        { 7, "semi1 slider",    "semi2 slider",    "semi3 slider",    { "SeMi1",    "SeMi2",    "SeMi3" } },
        { 8, "cent1 slider",    "cent2 slider",    "cent3 slider",    { "CenT1",    "CenT2",    "CenT3" } },
    };

    constexpr int numRows = (int) std::size (rows);

    /** Each row's three sliders as indices into ControlTable::rows, voice 1 first. */
    using Sliders = std::array<int, 3>;

    constexpr std::array<Sliders, numRows> sliderIndices()
    {
        std::array<Sliders, numRows> indices {};

        for (int i = 0; i < numRows; ++i)
            indices[(size_t) i] = { ControlTable::indexOf (rows[i].voice1),
                                    ControlTable::indexOf (rows[i].voice2),
                                    ControlTable::indexOf (rows[i].voice3) };

        return indices;
    }

    /** Each row's voice-1 parameter, as its index in the parameter table. */
    constexpr std::array<int, numRows> voice1ParameterIndices()
    {
        std::array<int, numRows> indices {};

        for (int i = 0; i < numRows; ++i)
            indices[(size_t) i] = parameterIndexOf (rows[i].parameters[0]);

        return indices;
    }

    constexpr bool isWellFormed()
    {
        const auto indices = sliderIndices();

        for (int i = 0; i < numRows; ++i)
        {
            if (rows[i].row != i + 1)
                return false;

            if (voice1ParameterIndices()[(size_t) i] < 0)
                return false;

            const char* const sliders[] { rows[i].voice1, rows[i].voice2, rows[i].voice3 };

            for (int v = 0; v < 3; ++v)
            {
                const int binding = AttachmentTable::indexOfParameter (rows[i].parameters[v]);

                if (indices[(size_t) i][(size_t) v] < 0 || binding < 0
                     || AttachmentTable::rows[binding].kind != AttachmentTable::Kind::slider
                     || std::string_view (AttachmentTable::rows[binding].control) != sliders[v])
                    return false;
            }
        }

        return true;
    }

    static_assert (isWellFormed(), "each row names three sliders bound to its three parameters");
}
