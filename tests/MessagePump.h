#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // The framework's own message dispatch, which its run loop uses.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop on this (the message) thread for about `ms`
    milliseconds, and in any case until no message is pending: whatever was
    posted before the call, and whatever that posts in turn, has been
    dispatched when it returns, however slowly the machine runs. */
inline void pumpMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    for (;;)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            continue;

        if (juce::Time::getMillisecondCounter() >= end)
            return;

        juce::Thread::sleep (1);
    }
}

/** Serves the message loop until the condition holds; false when it still
    does not after `seconds`. Other threads (a plug-in's write thread, a
    host's) work at their own pace: the deadline is far beyond any of them and
    only fails a test whose condition never comes. */
inline bool eventually (const std::function<bool()>& condition, double seconds = 30.0)
{
    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    for (;;)
    {
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > giveUpAt)
            return false;

        pumpMessages (5);
    }
}

/** Dispatches every message already waiting on this (the message) thread,
    and whatever those post in turn, then returns. */
inline void drainMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
