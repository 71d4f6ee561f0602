#pragma once

#include <gtest/gtest.h>
#include "hardsid_standin.h"

#include <vector>

// What the stand-in driver received, oldest first.
inline std::vector<HardSIDStandinEvent> driverEvents (bool skipIdle = true)
{
    std::vector<HardSIDStandinEvent> events (1 << 20);
    events.resize (HardSIDStandin_GetEvents (events.data(), events.size(), skipIdle ? 1 : 0));
    return events;
}

// Every test starts with a healthy stand-in driver and an empty record.
class StandinDriverTest : public ::testing::Test
{
protected:
    void SetUp() override    { HardSIDStandin_Restore(); }
    void TearDown() override { HardSIDStandin_Restore(); }
};
