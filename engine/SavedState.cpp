#include "TavikAudioProcessor.h"

#include <cmath>
#include <optional>

/*
    The saved state: the parameter tree as XML with the root "TAVIK" and one
    "PARAM" child per parameter, wrapped in the framework's binary form:

        offset 0   "VC2!"
        offset 4   32-bit little-endian count of XML bytes
        offset 8   the XML text (UTF-8)
        then       a zero byte

    A block from a host or a file is outside input. Anything malformed is
    ignored and the processor keeps its state; values are checked and clamped
    before they reach a parameter.
*/
namespace
{
    const juce::Identifier stateType { "TAVIK" };
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    constexpr juce::uint32 magic = 0x21324356;   // "VC2!" read as a little-endian word
    constexpr int headerSize = 8;

    // Our tree is two levels deep. Deeper nesting is refused before parsing,
    // so that a hostile block cannot exhaust the parser's stack.
    constexpr int maxElementDepth = 8;

    // What the framework's parser can take safely:
    //   - nesting no deeper than maxElementDepth;
    //   - no processing instruction ("<?") once the first element has begun:
    //     the parser loops for ever on one inside an element followed by
    //     text. Ours come only before the root, in the XML declaration.
    bool parserCanTake (const juce::String& text)
    {
        int depth = 0;
        bool inOpeningTag = false, elementBegun = false;
        juce::juce_wchar quote = 0, previous = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (c == '<' && *p == '?' && elementBegun)
                return false;

            if (inOpeningTag)
            {
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    inOpeningTag = false;
                    if (previous == '/')
                        --depth;   // self-closing
                }
            }
            else if (c == '<')
            {
                const auto next = *p;

                if (next == '/')
                {
                    --depth;
                }
                else if (next != '?' && next != '!')
                {
                    inOpeningTag = elementBegun = true;
                    if (++depth > maxElementDepth)
                        return false;
                }
            }

            previous = c;
        }

        return true;
    }

    std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= headerSize)
            return nullptr;

        const auto* bytes = static_cast<const juce::uint8*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return nullptr;

        const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (count <= 0)
            return nullptr;

        const auto length = std::min (count, sizeInBytes - headerSize);
        const auto* utf8 = reinterpret_cast<const char*> (bytes + headerSize);

        // Bytes that are not UTF-8 are refused: a broken sequence could make
        // the parser read past the end of the text.
        if (! juce::CharPointer_UTF8::isValidString (utf8, length))
            return nullptr;

        const auto text = juce::String::fromUTF8 (utf8, length);

        if (! parserCanTake (text))
            return nullptr;

        return juce::parseXML (text);
    }

    // A number as the state writes it: nothing else, and finite.
    std::optional<float> readNumber (const juce::var& value)
    {
        const auto text = value.toString().trim();

        if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
            return std::nullopt;

        const auto number = text.getDoubleValue();

        if (! std::isfinite (number))
            return std::nullopt;

        return (float) number;
    }

    // The value the parameter takes for a number: inside its range and on
    // its whole steps. The tree keeps exactly that, so a later save writes
    // what the parameter holds.
    float legalValue (const ParameterRow& row, float number)
    {
        return juce::NormalisableRange<float> (row.start, row.end, 1.0f).snapToLegalValue (number);
    }

    // A clean copy of a loaded tree: one "PARAM" child per known ID with a
    // readable value, made legal for the parameter. Everything else
    // is left out, so those parameters take their defaults.
    juce::ValueTree sanitise (const juce::ValueTree& loaded)
    {
        juce::ValueTree clean (stateType);

        for (const auto& child : loaded)
        {
            if (! child.hasType (paramType))
                continue;

            const auto* row = findParameterRow (child.getProperty (idProperty).toString());

            if (row == nullptr || clean.getChildWithProperty (idProperty, row->id).isValid())
                continue;

            if (const auto number = readNumber (child.getProperty (valueProperty)))
            {
                juce::ValueTree param (paramType);
                param.setProperty (idProperty, row->id, nullptr);
                param.setProperty (valueProperty, legalValue (*row, *number), nullptr);
                clean.appendChild (param, nullptr);
            }
        }

        return clean;
    }
}

void TavikAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // An init made before the save is part of it. copyState() flushes values
    // the framework has not yet written into the tree, so a change made just
    // before saving is never lost.
    const auto saved = [this]
    {
        const juce::ScopedLock sl (stateLock);
        settleWaitingInit();
        return apvts.copyState();
    }();

    if (auto xml = saved.createXml())
        copyXmlToBinary (*xml, destData);
}

void TavikAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return;

    applyWholeState (parameterChanges.takeTicket(), sanitise (juce::ValueTree::fromXml (*xml)));
}
