/*
 * Runs the one consumer of the write queue. run() pops one entry at a time under the queue's lock,
 * or falls back to the idle write when the queue is empty. It then sends the write outside that
 * lock through sendWrite, which retries while the driver reports busy.
 */
#include "SIDWriteThread.h"
#include "HardSIDDriverApi.h"

SIDWriteThread::SIDWriteThread (SIDWriteQueue& queueToDrain)
    : juce::Thread ("SIDWriteThread"), queue (&queueToDrain)
{
}

SIDWriteThread::~SIDWriteThread()
{
    // run() uses this object's members, so the thread must end before they go.
    stopThread (-1);
}

void SIDWriteThread::run()
{
    while (! threadShouldExit())
    {
        juce::uint8 reg = idleRegister, value = 0;

        {
            const juce::ScopedLock sl (queue->queueLock);

            if (queue->readIndex != queue->writeIndex)
            {
                currentEntry = queue->entries[queue->readIndex];
                // The entry is removed before it is sent, so a stop request during a busy stretch
                // discards it.
                queue->readIndex = (queue->readIndex + 1) % SIDWriteQueue::capacity;
                reg = (juce::uint8) (currentEntry & 0xFF);
                value = (juce::uint8) (currentEntry >> 8);
            }
        }

        if (! sendWrite (reg, value))
            return;
    }
}

bool SIDWriteThread::sendWrite (juce::uint8 reg, juce::uint8 value)
{
    for (;;)
    {
        const auto t0 = juce::Time::getMillisecondCounter();

        for (;;)
        {
            // Always device 0, with the configurable cycles count.
            if (HardSID_Try_Write (0, (uint16_t) cycles, reg, value) != HARDSID_WRITE_BUSY)
                return true;

            if (threadShouldExit())
                return false;

            juce::Thread::yield();

            // Unsigned difference: right across the counter's wrap.
            if ((juce::uint32) (juce::Time::getMillisecondCounter() - t0) > timeoutMs)
                break;
        }

        juce::Thread::sleep ((int) pauseAfterBusyMs);
    }
}
