#include "ChipFixture.h"

#include <cmath>
#include <thread>

namespace
{
//==============================================================================
// Driver binding and status

struct BindingCase
{
    const char* name;
    uint16_t version;
    uint8_t devices;
    HardSIDDevice::Status status;
    bool driverReady;
    uint32_t devicesCalls;
};

class DriverBinding : public StandinDriverTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P (DriverBinding, StatusFollowsVersionAndDeviceCount)
{
    const auto& c = GetParam();
    HardSIDStandin_SetVersion (c.version);
    HardSIDStandin_SetDeviceCount (c.devices);

    HardSIDDevice device;
    EXPECT_EQ (device.getStatus(), c.status);
    EXPECT_EQ (device.isDriverReady(), c.driverReady);
    EXPECT_TRUE (device.isLibraryLoaded());
    EXPECT_EQ (device.getDriverVersion(), c.version);
    EXPECT_EQ (HardSIDStandin_GetVersionCalls(), 1u);
    EXPECT_EQ (HardSIDStandin_GetDevicesCalls(), c.devicesCalls);
    EXPECT_EQ (device.getDeviceCount(), c.devicesCalls != 0 ? c.devices : 0u);

    for (int i = 0; i < HardSIDDevice::numDriverFunctions; ++i)
        EXPECT_NE (device.getDriverFunction (i), nullptr) << HardSIDDevice::driverFunctionNames[i];
}

INSTANTIATE_TEST_SUITE_P (Chip, DriverBinding, ::testing::Values (
    BindingCase { "tooOld",    0x0202, 1, HardSIDDevice::driverTooOld, false, 0 },
    BindingCase { "ancient",   0x0100, 1, HardSIDDevice::driverTooOld, false, 0 },
    BindingCase { "justNew",   0x0203, 1, HardSIDDevice::ready,        true,  1 },
    BindingCase { "twoChips",  0x0300, 2, HardSIDDevice::ready,        true,  1 },
    BindingCase { "noDevice",  0x0300, 0, HardSIDDevice::noDevice,     true,  1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (StandinDriverTest, MissingLibraryBindsNothingAndCallsNothing)
{
    HardSIDDevice device ("libhardsid-that-does-not-exist.so");

    EXPECT_EQ (device.getStatus(), HardSIDDevice::libraryMissing);
    EXPECT_FALSE (device.isLibraryLoaded());
    EXPECT_FALSE (device.isDriverReady());
    EXPECT_EQ (device.getDeviceCount(), 0u);
    EXPECT_EQ (device.getDriverVersion(), 0u);

    for (int i = 0; i < HardSIDDevice::numDriverFunctions; ++i)
        EXPECT_EQ (device.getDriverFunction (i), nullptr);

    device.reset();
    EXPECT_EQ (HardSIDStandin_GetVersionCalls(), 0u);
    EXPECT_TRUE (driverEvents().empty());
}

TEST_F (StandinDriverTest, DefaultLibraryNameIsTheStandinsFile)
{
    EXPECT_TRUE (HardSIDDevice::defaultLibraryName().contains ("hardsid"));
    HardSIDDevice device;
    EXPECT_EQ (device.getStatus(), HardSIDDevice::ready);
}

// A library that opens but lacks functions we would call must never have a
// null pointer called: it is reported as a driver to replace, and a reset
// makes no driver call.
TEST_F (StandinDriverTest, LibraryLackingRequiredFunctionsIsNotReady)
{
    for (const char* path : { TAVIK_TEST_LIBRARY_WITHOUT_QUERIES, TAVIK_TEST_LIBRARY_WITHOUT_RESET_CALLS })
    {
        SCOPED_TRACE (path);
        HardSIDDevice device (path);

        EXPECT_TRUE (device.isLibraryLoaded());
        EXPECT_EQ (device.getStatus(), HardSIDDevice::driverTooOld);
        EXPECT_FALSE (device.isDriverReady());

        device.reset();   // must not crash
        EXPECT_TRUE (pendingWrites (device).empty());
    }
}

//==============================================================================
// The write queue

TEST_F (StandinDriverTest, FullRingKeepsTheNewest16383WritesInOrder)
{
    HardSIDDevice device;

    for (int i = 0; i < 20000; ++i)
        device.writeRegister ((juce::uint8) (i & 0xFF), (juce::uint8) ((i >> 8) & 0xFF));

    const auto writes = pendingWrites (device);
    ASSERT_EQ (writes.size(), 16383u);

    for (size_t k = 0; k < writes.size(); ++k)
    {
        const int i = 20000 - 16383 + (int) k;
        ASSERT_EQ (writes[k], (RegWrite { i & 0xFF, (i >> 8) & 0xFF })) << k;
    }
}

TEST_F (StandinDriverTest, The16384thUnsentWriteDropsTheOldest)
{
    HardSIDDevice device;

    for (int i = 0; i < 16383; ++i)
        device.writeRegister (1, 0);

    EXPECT_EQ (pendingWrites (device).size(), 16383u);
    device.writeRegister (2, 9);

    const auto writes = pendingWrites (device);
    EXPECT_EQ (writes.size(), 16383u);
    EXPECT_EQ (writes.back(), (RegWrite { 2, 9 }));
}

//==============================================================================
// The write thread

// Polls until the condition holds, for 30 s at most, far beyond any
// machine's pace; says whether it did.
template <typename Condition>
bool waitUntil (Condition&& condition)
{
    for (int i = 0; i < 3000; ++i)
    {
        if (condition())
            return true;
        juce::Thread::sleep (10);
    }
    return condition();
}

// Waits (bounded) until the stand-in has recorded `count` non-idle writes.
std::vector<HardSIDStandinEvent> waitForDriverWrites (size_t count)
{
    waitUntil ([count] { return driverEvents().size() >= count; });
    return driverEvents();
}

TEST_F (StandinDriverTest, ThreadSendsQueuedWritesThenIdlesOnRegister30)
{
    HardSIDDevice device;
    device.writeRegister (24, 15);
    device.writeRegister (4, 0x41);
    device.startWriteThread();

    const auto events = waitForDriverWrites (2);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].reg, 24);  EXPECT_EQ (events[0].value, 15);
    EXPECT_EQ (events[1].reg, 4);   EXPECT_EQ (events[1].value, 0x41);

    for (const auto& e : events)
    {
        EXPECT_EQ (e.deviceId, 0);
        EXPECT_EQ (e.cycles, 8);
    }

    // With nothing queued, the thread keeps writing 0 to register 0x1E.
    EXPECT_TRUE (waitUntil ([]
    {
        const auto all = driverEvents (false);
        return std::count_if (all.begin(), all.end(), [] (const auto& e) { return e.reg == 0x1E && e.value == 0; }) > 10;
    }));

    device.stopWriteThread();
    EXPECT_FALSE (device.isWriteThreadRunning());
}

/*
    The stretches of busy answers between the write thread's pauses, from the
    stand-in's record. A pause is a sleep: the thread blocked between two
    busy answers, and 20 ms or more passed. On a loaded machine the thread is
    also held up without pausing, but then it never blocks.
*/
struct BusyStretch
{
    uint32_t firstMs, lastButOneMs, lastMs;
};

std::vector<BusyStretch> busyStretches()
{
    std::vector<HardSIDStandinBusyAnswer> record (HARDSID_STANDIN_BUSY_RECORD);
    record.resize (HardSIDStandin_GetBusyAnswers (record.data(), record.size()));
    EXPECT_LT (record.size(), (size_t) HARDSID_STANDIN_BUSY_RECORD) << "the record ran full";

    std::vector<BusyStretch> stretches;

    for (size_t i = 0; i < record.size(); ++i)
    {
        const auto t = record[i].timeMs;

        if (i == 0 || (record[i].waits != record[i - 1].waits && t - record[i - 1].timeMs >= 20))
        {
            stretches.push_back ({ t, t, t });
        }
        else
        {
            stretches.back().lastButOneMs = stretches.back().lastMs;
            stretches.back().lastMs = t;
        }
    }

    return stretches;
}

// From the first busy answer to the last so far.
uint32_t busyMilliseconds()
{
    std::vector<HardSIDStandinBusyAnswer> record (HARDSID_STANDIN_BUSY_RECORD);
    record.resize (HardSIDStandin_GetBusyAnswers (record.data(), record.size()));
    return record.empty() ? 0u : record.back().timeMs - record.front().timeMs;
}

TEST_F (StandinDriverTest, BusyDriverGetsTheSameWriteRetriedWithPauses)
{
    HardSIDDevice device;
    HardSIDStandin_SetBusyForever (1);
    device.writeRegister (7, 0x33);
    device.writeRegister (8, 0x44);
    device.startWriteThread();

    // The thread has taken the first write and retries it. Starting it again
    // changes nothing: the write in progress is not dropped. (The test waits
    // on the queue, so that the driver's lock never holds up the thread.)
    EXPECT_TRUE (waitUntil ([&] { return pendingWrites (device).size() == 1; }));
    device.startWriteThread();

    // The busy spell lasts until the thread has met busy answers for 1.2 s,
    // however late it started: more than two stretches of 500 ms.
    EXPECT_TRUE (waitUntil ([] { return busyMilliseconds() >= 1200; }));
    HardSIDStandin_SetBusyForever (0);
    EXPECT_TRUE (waitUntil ([&] { return pendingWrites (device).empty(); }));
    const auto events = waitForDriverWrites (2);
    device.stopWriteThread();

    // Sent once each, in order, after the busy spell.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].reg, 7);
    EXPECT_EQ (events[1].reg, 8);

    // The thread pauses 20 ms after each stretch of more than 500 ms of busy
    // answers: it answers on within 500 ms of a stretch's first answer (its
    // last answer aside, which ends the stretch), and it never pauses sooner.
    const auto stretches = busyStretches();
    ASSERT_FALSE (stretches.empty());

    for (const auto& s : stretches)
        EXPECT_LE (s.lastButOneMs - s.firstMs, 500u) << "no pause in a stretch from " << s.firstMs << " to " << s.lastMs;

    // Each stretch after the first starts 20 ms after the last one's end and
    // goes on for more than 500 ms before it pauses: so many pauses fit.
    const auto span = stretches.back().firstMs - stretches.front().firstMs;
    EXPECT_LE (stretches.size() - 1, 1 + span / 520) << span << " ms from the first to the last stretch";
}

TEST_F (StandinDriverTest, StopRequestEndsThreadAtNextBusyAnswerAndDropsTheRest)
{
    HardSIDDevice device;
    HardSIDStandin_SetBusyForever (1);

    for (int i = 0; i < 10; ++i)
        device.writeRegister ((juce::uint8) i, 1);

    device.startWriteThread();
    EXPECT_TRUE (waitUntil ([&] { return pendingWrites (device).size() == 9; }));   // the first is being retried
    device.stopWriteThread();
    EXPECT_FALSE (device.isWriteThreadRunning());

    HardSIDStandin_SetBusyForever (0);
    juce::Thread::sleep (20);
    EXPECT_TRUE (driverEvents().empty());

    // Nothing more is sent: the write in progress was dropped, the rest stays queued.
    EXPECT_EQ (pendingWrites (device).size(), 9u);
}

//==============================================================================
// Setters

struct SetterCase
{
    const char* name;
    std::function<void (HardSIDDevice&)> call;
    std::vector<RegWrite> expected;
};

class Setters : public StandinDriverTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P (Setters, QueueTheRegisterBytes)
{
    HardSIDDevice device;   // not started: writes stay queued
    const auto before = pendingWrites (device).size();
    GetParam().call (device);
    EXPECT_EQ (writesAfter (device, before), GetParam().expected);
}

using D = HardSIDDevice;
INSTANTIATE_TEST_SUITE_P (Chip, Setters, ::testing::Values (
    SetterCase { "volume15",        [] (D& d) { d.setVolume (15); },                           { { 24, 0x0F } } },
    SetterCase { "volume16Refused", [] (D& d) { d.setVolume (16); },                           {} },
    SetterCase { "cutoff2047",      [] (D& d) { d.setFilterCutoff (2047); },                   { { 21, 7 }, { 22, 255 } } },
    SetterCase { "cutoff2048",      [] (D& d) { d.setFilterCutoff (2048); },                   {} },
    SetterCase { "pulseWidthV1",    [] (D& d) { d.setPulseWidth (1, 1024); },                  { { 2, 0x00 }, { 3, 0x04 } } },
    SetterCase { "pulseWidthV2Max", [] (D& d) { d.setPulseWidth (2, 4095); },                  { { 9, 0xFF }, { 10, 0x0F } } },
    SetterCase { "pulseWidth4096",  [] (D& d) { d.setPulseWidth (1, 4096); },                  {} },
    SetterCase { "freq440",         [] (D& d) { d.setFrequency (1, 440.0f); },                 { { 0, 0x45 }, { 1, 0x1D } } },
    SetterCase { "freqVoice3",      [] (D& d) { d.setFrequency (3, 440.0f); },                 { { 14, 0x45 }, { 15, 0x1D } } },
    SetterCase { "freqVoice0",      [] (D& d) { d.setFrequency (0, 440.0f); },                 {} },
    SetterCase { "gateVoice4",      [] (D& d) { d.gateOn (4); },                               {} },
    SetterCase { "noiseTestBit",    [] (D& d) { d.setWaveform (1, 8); d.gateOn (1); },         { { 4, 0x88 }, { 4, 0x81 } } },
    SetterCase { "pulseWithGate",   [] (D& d) { d.gateOn (1); d.setWaveform (1, 4); },         { { 4, 0x01 }, { 4, 0x41 } } },
    SetterCase { "syncRingGate",    [] (D& d) { d.setSync (2, true); d.setRingModulation (2, true); d.gateOn (2); d.setSync (2, false); d.gateOff (2); },
                                                                                              { { 11, 0x02 }, { 11, 0x06 }, { 11, 0x07 }, { 11, 0x05 }, { 11, 0x04 } } },
    SetterCase { "attackDecay",     [] (D& d) { d.setAttack (1, 1); d.setDecay (1, 7); },      { { 5, 0x10 }, { 5, 0x17 } } },
    SetterCase { "sustainRelease",  [] (D& d) { d.setSustain (1, 7); d.setRelease (1, 7); },   { { 6, 0x70 }, { 6, 0x77 } } },
    SetterCase { "envelopeVoice3",  [] (D& d) { d.setAttack (3, 15); d.setRelease (3, 2); },   { { 19, 0xF0 }, { 20, 0x02 } } },
    SetterCase { "filterFields",    [] (D& d) { d.setResonance (5); d.setFilterRouting (9); d.setVolume (7); d.setFilterMode (9); },
                                                                                              { { 23, 0x50 }, { 23, 0x59 }, { 24, 0x07 }, { 24, 0x97 } } },
    SetterCase { "fieldRefusals",   [] (D& d) { d.setResonance (16); d.setFilterRouting (16); d.setFilterMode (16); }, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

struct FrequencyCase { float hz; juce::int32 word; };

class FrequencyWords : public StandinDriverTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P (FrequencyWords, MatchTheChipClock)
{
    const auto word = GetParam().word;
    EXPECT_EQ (HardSIDDevice::frequencyWord (GetParam().hz), word);

    HardSIDDevice device;
    device.setFrequency (2, GetParam().hz);
    std::vector<RegWrite> expected;
    if (word >= 0 && word <= 0xFFFF)
        expected = { { 7, word & 0xFF }, { 8, word >> 8 } };
    EXPECT_EQ (pendingWrites (device), expected);
}

INSTANTIATE_TEST_SUITE_P (Chip, FrequencyWords, ::testing::Values (
    FrequencyCase { 440.0f, 7493 },
    FrequencyCase { 3848.5f, 65534 },
    FrequencyCase { 3848.59716796875f, 65535 },
    FrequencyCase { 0.0f, 0 },
    FrequencyCase { -0.01f, 0 },
    FrequencyCase { std::numeric_limits<float>::infinity(), std::numeric_limits<juce::int32>::min() },
    FrequencyCase { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<juce::int32>::min() },
    // Notes with a cent offset as the note engine hands them over. The step
    // through single precision lifts each to the next word: worked out wholly
    // in double they would give one less.
    FrequencyCase { 289.956573486328125f, 4938 },     // note 61 +78 cents
    FrequencyCase { 903.695556640625f, 15389 },       // note 81 +46 cents
    FrequencyCase { 1276.54296875f, 21738 },          // note 87 +44 cents
    FrequencyCase { 2058.236572265625f, 35049 }));    // note 95 +71 cents

TEST_F (StandinDriverTest, FrequencyRefusalsAtTheChipsLimit)
{
    HardSIDDevice device;
    const float largest = 3848.59716796875f;

    for (float hz : { std::nextafter (largest, 5000.0f), 4000.0f, -1.0f, std::numeric_limits<float>::infinity() })
    {
        device.setFrequency (1, hz);
        EXPECT_TRUE (pendingWrites (device).empty()) << hz;
    }

    device.setFrequency (1, largest);
    EXPECT_EQ (pendingWrites (device), (std::vector<RegWrite> { { 0, 0xFF }, { 1, 0xFF } }));
}

TEST_F (StandinDriverTest, ShadowFollowsAcceptedSettersOnly)
{
    HardSIDDevice device;
    device.setVolume (9);
    device.setVolume (99);
    device.setPulseWidth (2, 3000);
    device.setWaveform (3, 9);
    device.gateOn (3);

    const auto shadow = device.getShadow();
    EXPECT_EQ (shadow[0].volumeNibble, 9);
    EXPECT_EQ (shadow[1].pw, 3000);
    EXPECT_EQ (shadow[2].waveNibble, 9);
    EXPECT_EQ (shadow[2].controlBits, 0x01);   // never the test bit
}

//==============================================================================
// Reset

TEST_F (StandinDriverTest, ResetOnReadyDeviceCallsDriverAndQueuesTwentyFiveWrites)
{
    HardSIDDevice device;
    device.setVolume (15);
    const auto before = pendingWrites (device).size();

    const auto t0 = juce::Time::getMillisecondCounter();
    device.reset();
    EXPECT_GE (juce::Time::getMillisecondCounter() - t0, 300u);

    std::vector<RegWrite> expected { { 0, 0 } };
    for (int r = 0; r <= 23; ++r)
        expected.push_back ({ r, 0 });
    EXPECT_EQ (writesAfter (device, before), expected);

    const auto events = driverEvents();
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].kind, HardSIDStandinLock);
    EXPECT_EQ (events[1].kind, HardSIDStandinReset);
    EXPECT_EQ (events[2].kind, HardSIDStandinFlush);

    EXPECT_EQ (device.getShadow()[0].volumeNibble, 0);
}

TEST_F (StandinDriverTest, ResetOnDeviceNotReadyOnlyClearsTheShadow)
{
    HardSIDStandin_SetDeviceCount (0);
    HardSIDDevice device;
    device.setAttack (2, 9);
    const auto before = pendingWrites (device).size();

    device.reset();

    EXPECT_EQ (pendingWrites (device).size(), before);
    EXPECT_TRUE (driverEvents().empty());
    EXPECT_EQ (device.getShadow()[1].attackNibble, 0);
}

//==============================================================================
// Setters from two threads while resets run: no data race (ThreadSanitizer),
// and the shadow ends consistent with the last write queued to each register.

TEST_F (StandinDriverTest, ConcurrentSettersAndResetsKeepTheShadowConsistent)
{
    HardSIDDevice device;
    std::atomic<bool> stop { false };

    auto hammer = [&] (int seed)
    {
        juce::Random random (seed);
        while (! stop.load())
        {
            const auto v = (juce::uint8) random.nextInt (16);
            switch (random.nextInt (8))
            {
                case 0: device.gateOn (1); break;
                case 1: device.gateOff (1); break;
                case 2: device.setSync (1, random.nextBool()); break;
                case 3: device.setRingModulation (1, random.nextBool()); break;
                case 4: device.setWaveform (1, (juce::uint8) (v & 7)); break;
                case 5: device.setAttack (1, v); device.setDecay (1, v); break;
                case 6: device.setSustain (1, v); device.setRelease (1, v); break;
                default: device.setFrequency (1, 100.0f + (float) v * 10.0f); device.setPulseWidth (1, (juce::uint16) (v * 200)); break;
            }
        }
    };

    std::thread audio (hammer, 1), message (hammer, 2);
    for (int i = 0; i < 3; ++i)
        device.reset();
    stop = true;
    audio.join();
    message.join();

    const auto writes = pendingWrites (device);
    int last[7] { -1, -1, -1, -1, -1, -1, -1 };
    for (const auto& w : writes)
        if (w.reg < 7)
            last[w.reg] = w.value;

    const auto s = device.getShadow()[0];
    const int shadowBytes[7] { s.freqLo, s.freqHi, s.pw & 0xFF, (s.pw >> 8) & 0x0F,
                               (s.waveNibble << 4) + s.controlBits,
                               (s.attackNibble << 4) + s.decayNibble,
                               (s.sustainNibble << 4) + s.releaseNibble };

    for (int reg = 0; reg < 7; ++reg)
        if (last[reg] >= 0)
            EXPECT_EQ (shadowBytes[reg], last[reg]) << "register " << reg;
}

} // namespace
