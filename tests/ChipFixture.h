/*
 * Turns a HardSIDDevice's pending write queue into register/value pairs that tests can compare and
 * print. Each queued entry is decoded with the register in its low byte and the value in the bits
 * above it. The pairs can be limited to those queued after a marked count.
 */
#pragma once

#include <gtest/gtest.h>
#include "HardSIDDevice.h"
#include "StandinDriver.h"

#include <vector>

// A queued or sent register write.
struct RegWrite
{
    int reg, value;
    bool operator== (const RegWrite& o) const { return reg == o.reg && value == o.value; }
};

inline std::ostream& operator<< (std::ostream& os, const RegWrite& w)
{
    return os << "{" << w.reg << ", 0x" << std::hex << w.value << std::dec << "}";
}

inline std::vector<RegWrite> pendingWrites (const HardSIDDevice& device)
{
    std::vector<RegWrite> result;
    for (auto entry : device.getPendingWrites())
        result.push_back ({ entry & 0xFF, entry >> 8 });
    return result;
}

// Pending writes added since `before` entries were queued.
inline std::vector<RegWrite> writesAfter (const HardSIDDevice& device, size_t before)
{
    auto all = pendingWrites (device);
    // Clamping the mark to the queue's size keeps the start from passing end(), so a mark larger
    // than the queue gives an empty list.
    return std::vector<RegWrite> (all.begin() + (std::ptrdiff_t) std::min (before, all.size()), all.end());
}
