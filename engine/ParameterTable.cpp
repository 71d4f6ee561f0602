#include "ParameterTable.h"

#include <unordered_map>

juce::String onOffValueToText (float value)
{
    return value >= 0.5f ? "On" : "Off";
}

float onOffTextToValue (const juce::String& text)
{
    return text == "On" ? 1.0f : 0.0f;
}

namespace
{
    // Built when the library loads, so no look-up ever allocates.
    const auto rowsByID = []
    {
        std::unordered_map<juce::String, const ParameterRow*> rows;

        for (const auto& row : parameterTable)
            rows.emplace (row.id, &row);

        return rows;
    }();
}

// One hash look-up rather than a walk over seventy IDs: every parameter
// change comes this way, and every controller on the audio thread.
const ParameterRow* findParameterRow (const juce::String& parameterID) noexcept
{
    const auto found = rowsByID.find (parameterID);
    return found != rowsByID.end() ? found->second : nullptr;
}
