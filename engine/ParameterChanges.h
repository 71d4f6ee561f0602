#pragma once

#include "ParameterTable.h"

#include <array>
#include <atomic>

/*
    What last set each parameter, and when: the record that whole-state
    changes and the editor's link consult.

    The clock is a ticket counter. Each init, program change and state load
    takes the next ticket as it is made, so ticket order is the order the
    host made them in. A parameter set by anyone but our own replacement of
    the parameter state (a host, the editor, the velocity step) records the
    clock's reading, so an init made earlier knows to leave it alone.

    A value that one of our replacements set (a state load, a program change,
    an init), or that one of them took a controller's setting back to, is
    marked as such until something else sets the parameter or a controller
    announces a value for it. The editor's link copies no such value from
    voice 1 to voices 2 and 3.

    One spin lock makes each set and its record one step, so the init's
    "restore unless changed since" can never fall between a host's store and
    its record. It is held for a store and a few atomics, with nothing taken
    under it, and costs the audio thread no allocation.
*/
class ParameterChanges
{
public:
    static constexpr size_t numParameters = parameterTable.size();

    /** A new ticket, later than every one taken before. */
    juce::uint64 takeTicket() noexcept                { return ++lastTicket; }

    /** True on the thread that is replacing the parameter state now. */
    bool isReplacingOnThisThread() const noexcept
    {
        return replacingThread.load() == juce::Thread::getCurrentThreadId();
    }

    /** Marks this thread as the one replacing the parameter state, for the
        scope's life. A nested replacement gives the mark back as it found it. */
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (ParameterChanges& c)
            : changes (c), previous (c.replacingThread.exchange (juce::Thread::getCurrentThreadId())) {}

        ~ScopedReplacement() { changes.replacingThread.store (previous); }

    private:
        ParameterChanges& changes;
        const juce::Thread::ThreadID previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedReplacement)
    };

    /** True while the parameter's value is one a whole-state change set. */
    bool cameFromWholeState (int index) const noexcept
    {
        return fromWholeState[(size_t) index].load (std::memory_order_relaxed);
    }

    /** A controller announced a value for the parameter without setting it. */
    void noteAnnounced (int index) noexcept
    {
        fromWholeState[(size_t) index].store (false, std::memory_order_relaxed);
    }

    /** A whole-state change took a setting that a controller had moved back
        to the parameter's value, which the change left as it was: that value
        now counts as one the change set. */
    void noteTakenBack (int index) noexcept
    {
        fromWholeState[(size_t) index].store (true, std::memory_order_relaxed);
    }

private:
    friend class RecordedParameter;

    juce::SpinLock lock;
    std::atomic<juce::uint64> lastTicket { 0 };
    std::atomic<juce::Thread::ThreadID> replacingThread { nullptr };

    // By parameter index: the clock when something other than our own
    // replacement last changed it, and whether one of ours set its value.
    std::array<std::atomic<juce::uint64>, numParameters> changedAt {};
    std::array<std::atomic<bool>, numParameters> fromWholeState {};
};

/*
    A parameter that records its changes in the processor's ParameterChanges.
    Hosts, the editor and the framework see a float parameter with a step of
    1, as the framework's own state parameters present it: same range,
    steps, default and texts.
*/
class RecordedParameter : public juce::RangedAudioParameter
{
public:
    RecordedParameter (const ParameterRow& row, ParameterChanges& changes);

    /** The value in the parameter's own range. */
    float get() const noexcept      { return value.load(); }

    /** Every store of a value, from anyone. Records a change of value. */
    void setValue (float newNormalisedValue) override;

    /** The init's step for this parameter: back to the default unless
        something other than our own replacement changed it at or after the
        ticket. True when the value changed; the caller then announces it. */
    bool restoreDefaultUnlessChangedSince (juce::uint64 ticket);

    float getValue() const override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override   { return range; }

private:
    bool store (float newNormalisedValue, bool ours);   // under the record's lock

    const juce::NormalisableRange<float> range;
    const ParameterKind kind;
    const float defaultValue;
    std::atomic<float> value;
    const int index;
    ParameterChanges& changes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordedParameter)
};
