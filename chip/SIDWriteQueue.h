#pragma once

#include <juce_core/juce_core.h>

/*
    The ring of register writes waiting for the chip. Each entry is
    value << 8 | register. Setters fill it through HardSIDDevice::writeRegister
    (on the audio and message threads); SIDWriteThread drains it.

    It holds at most 16383 unsent writes: a write that would make the two
    indices equal drops the oldest entry instead. queueLock guards the three
    fields below and nothing else, and is never held across a driver call or
    a sleep.
*/
struct SIDWriteQueue
{
    static constexpr int capacity = 16384;

    juce::uint16 entries[capacity] {};
    int writeIndex = 0;
    int readIndex = 0;
    juce::CriticalSection queueLock;
};
