#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The framework's own message dispatch, which its run loop uses.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop on this (the message) thread for about `ms`
    milliseconds, dispatching whatever arrives. */
inline void pumpMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Dispatches every message already waiting on this (the message) thread,
    and whatever those post in turn, then returns. */
inline void drainMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
