#pragma once

#include "SIDWriteQueue.h"

/*
    The single consumer of the write queue. It hands one write at a time to
    the driver's non-blocking write call; with nothing queued it writes 0 to
    register 0x1E, which the chip does not use, so the driver always sees a
    steady stream.

    While the driver answers busy it retries the same write, yielding between
    attempts and pausing 20 ms after each stretch of more than timeoutMs. A
    stop request is honoured after the write in progress or at the next busy
    answer; whatever is still queued then is never sent.
*/
class SIDWriteThread : public juce::Thread
{
public:
    explicit SIDWriteThread (SIDWriteQueue& queueToDrain);
    ~SIDWriteThread() override;

    void run() override;

    static constexpr juce::uint8 idleRegister = 0x1E;
    static constexpr juce::uint32 pauseAfterBusyMs = 20;

    juce::uint32 timeoutMs = 500;
    juce::uint32 cycles = 8;
    juce::uint16 currentEntry = 0;
    SIDWriteQueue* queue;

private:
    // Returns false when a stop request arrived while the driver was busy.
    bool sendWrite (juce::uint8 reg, juce::uint8 value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIDWriteThread)
};
