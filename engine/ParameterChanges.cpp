/*
 * Implements the parameter that records its own changes: setValue and the init's restore both
 * reach store under the spin lock of ParameterChanges, so a value and its record change together.
 * store keeps the value in the parameter's own range, and when the value changes it marks whether
 * our replacement set it, stamping the current ticket if not.
 */
#include "ParameterChanges.h"

RecordedParameter::RecordedParameter (const ParameterRow& row, ParameterChanges& c)
    : juce::RangedAudioParameter (juce::ParameterID { row.id, 0 }, row.name),
      range (row.start, row.end, 1.0f),
      kind (row.kind),
      defaultValue (row.defaultValue),
      value (row.defaultValue),
      index (row.index),
      changes (c)
{
}

float RecordedParameter::getValue() const           { return convertTo0to1 (get()); }
float RecordedParameter::getDefaultValue() const    { return convertTo0to1 (defaultValue); }

// The steps of the range: 16 for 0..15, 2 for a switch.
int RecordedParameter::getNumSteps() const          { return juce::RangedAudioParameter::getNumSteps(); }

// Switches read "On" and "Off"; numbers show whole, cut to the length asked for.
juce::String RecordedParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto v = convertFrom0to1 (normalisedValue);

    if (kind == ParameterKind::onOff)
        return onOffValueToText (v);

    const juce::String text (v, 0);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float RecordedParameter::getValueForText (const juce::String& text) const
{
    return convertTo0to1 (kind == ParameterKind::onOff ? onOffTextToValue (text) : text.getFloatValue());
}

bool RecordedParameter::store (float newNormalisedValue, bool ours)
{
    const auto before = get();
    value.store (convertFrom0to1 (newNormalisedValue));

    // An unchanged value records nothing and returns false, so a repeated set neither clears the
    // whole-state mark nor stamps a ticket.
    if (get() == before)
        return false;

    const auto i = (size_t) index;
    changes.fromWholeState[i].store (ours, std::memory_order_relaxed);

    // Stamps the latest ticket: once an init takes ticket 5, a later host set stamps 5, which the
    // restore with ticket 5 leaves alone.
    if (! ours)
        changes.changedAt[i].store (changes.lastTicket.load());

    return true;
}

void RecordedParameter::setValue (float newNormalisedValue)
{
    const auto ours = changes.isReplacingOnThisThread();
    const juce::SpinLock::ScopedLockType sl (changes.lock);
    store (newNormalisedValue, ours);
}

bool RecordedParameter::restoreDefaultUnlessChangedSince (juce::uint64 ticket)
{
    const juce::SpinLock::ScopedLockType sl (changes.lock);

    // A change stamped 4 against ticket 5 predates the init, so the default comes back.
    if (changes.changedAt[(size_t) index].load() >= ticket)
        return false;

    return store (getDefaultValue(), true);
}
