#include "ParameterTable.h"

juce::String onOffValueToText (float value)
{
    return value >= 0.5f ? "On" : "Off";
}

float onOffTextToValue (const juce::String& text)
{
    return text == "On" ? 1.0f : 0.0f;
}

const ParameterRow* findParameterRow (const juce::String& parameterID) noexcept
{
    for (const auto& row : parameterTable)
        if (parameterID == row.id)
            return &row;

    return nullptr;
}
