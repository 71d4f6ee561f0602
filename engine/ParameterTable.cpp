#include "ParameterTable.h"

juce::String onOffValueToText (float value)
{
    return value >= 0.5f ? "On" : "Off";
}

float onOffTextToValue (const juce::String& text)
{
    return text == "On" ? 1.0f : 0.0f;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterRow& row)
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;

    auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes();

    if (row.kind == ParameterKind::onOff)
        attributes = attributes.withStringFromValueFunction ([] (float v, int) { return onOffValueToText (v); })
                               .withValueFromStringFunction (onOffTextToValue);

    return std::make_unique<Parameter> (juce::ParameterID { row.id, 0 },
                                        row.name,
                                        juce::NormalisableRange<float> (row.start, row.end, 1.0f),
                                        row.defaultValue,
                                        attributes);
}

const ParameterRow* findParameterRow (const juce::String& parameterID) noexcept
{
    for (const auto& row : parameterTable)
        if (parameterID == row.id)
            return &row;

    return nullptr;
}
