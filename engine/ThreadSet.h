#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/*
    A small set of threads, by ID, that any thread may test, join or leave
    without a lock or an allocation. Used for the processor's audio threads
    and for the threads that are replacing its parameter state.
*/
template <size_t capacity>
class ThreadSet
{
public:
    using ThreadID = juce::Thread::ThreadID;

    bool contains (ThreadID id) const noexcept
    {
        for (const auto& slot : slots)
            if (slot.load (std::memory_order_acquire) == id)
                return true;

        return false;
    }

    /** Adds the thread unless it is there already. When every slot is taken,
        the oldest entry gives way. Returns true when it was added. */
    bool add (ThreadID id) noexcept
    {
        if (id == nullptr || contains (id))
            return false;

        for (auto& slot : slots)
        {
            ThreadID empty = nullptr;

            if (slot.compare_exchange_strong (empty, id, std::memory_order_acq_rel))
                return true;
        }

        slots[next.fetch_add (1, std::memory_order_relaxed) % capacity].store (id, std::memory_order_release);
        return true;
    }

    void remove (ThreadID id) noexcept
    {
        for (auto& slot : slots)
        {
            auto present = id;
            slot.compare_exchange_strong (present, nullptr, std::memory_order_acq_rel);
        }
    }

private:
    std::array<std::atomic<ThreadID>, capacity> slots {};
    std::atomic<size_t> next { 0 };
};
