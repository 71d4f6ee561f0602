/*
 * Checks how MIDI controllers, the pitch wheel and malformed channel messages reach
 * TavikAudioProcessor, through the EngineTest fixture's run of steps and the chip writes it
 * returns. RecordingProcessor stands in for the processor, logging each parameterChanged call by
 * ID and each host announcement by index, and ControllerFixture puts it in place for every test.
 * Parameterised tables give, per controller or case, the parameter it drives, the values expected
 * on each side and the register writes. Most tests play a setup, clear the record with forget,
 * then play the steps under test, so only those steps' effects are checked.
 */
#include "EngineFixture.h"
#include "MessagePump.h"

namespace
{
// Test cases print as their names.
template <typename Case>
auto operator<< (std::ostream& os, const Case& c) -> decltype ((void) c.name, os)
{
    // Enabled only for cases with a name member, through the decltype in the return type;
    // googletest then prints each such case by its name.
    return os << c.name;
}

// Records what reaches parameterChanged, and what the listeners of the
// processor's parameters (the host's side) are told.
struct RecordingProcessor : TavikAudioProcessor, juce::AudioProcessorListener
{
    // Listens to itself, so what it tells the host lands in announced; the destructor removes it
    // again before the base class goes away.
    RecordingProcessor()            { addListener (this); }
    ~RecordingProcessor() override  { removeListener (this); }

    void parameterChanged (const juce::String& parameterID, float value) override
    {
        // Logged, then passed to the base class so the processor still acts on it; the value is in
        // the parameter's own range, e.g. 0 to 15 for SidVol.
        handled.push_back ({ parameterID.toStdString(), value });
        TavikAudioProcessor::parameterChanged (parameterID, value);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The host's side: the index into getParameters and the normalised value, 0 to 1.
        announced.push_back ({ index, value });
    }

    // Required by the listener interface; changes to the whole processor are not recorded.
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}

    void forget()
    {
        handled.clear();
        announced.clear();
    }

    std::vector<std::pair<std::string, float>> handled;
    std::vector<std::pair<int, float>> announced;
};

class ControllerFixture : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Replaces the processor made by EngineTest::SetUp with the recording one; the static_cast
        // holds because the object was just created with that type.
        processor = std::make_unique<RecordingProcessor>();
        recorder = static_cast<RecordingProcessor*> (processor.get());
        markWrites();
    }

    // Plays the steps after the setup, with a clean record.
    Writes runFresh (const std::vector<Step>& setup, const std::vector<Step>& steps)
    {
        run (setup);
        // Handler calls and announcements of the setup are dropped; the writes returned are those
        // of the steps alone, as run returns what its own steps wrote.
        recorder->forget();
        return run (steps);
    }

    RecordingProcessor* recorder = nullptr;
};

//==============================================================================
// Every row of the controller map: the ID and value handed to
// parameterChanged, and the index and value announced, at both ends of the
// controller's travel.

struct MapRow
{
    int controller;
    const char* parameterID;
    // Index into getParameters, checked against parameterID before any value is.
    int index;
    // What parameterChanged gets for controller values 0 and 127, in the parameter's own range;
    // the announced values at these ends are 0 and 1.
    float atZero, atTop;
    // Set for the voice 2 and 3 rows, which act only while LinkButton is off.
    bool onlyWhileUnlinked;
};

std::ostream& operator<< (std::ostream& os, const MapRow& r) { return os << "controller " << r.controller; }

class ControllerMap : public ControllerFixture, public ::testing::WithParamInterface<MapRow> {};

TEST_P (ControllerMap, PassesAndAnnouncesEachEnd)
{
    const auto& row = GetParam();

    // The index must name the same parameter as the ID, or an announcement would be made for
    // another parameter.
    auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor->getParameters()[row.index]);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->paramID, row.parameterID) << "announced under another parameter's index";

    // Top first, then zero, each on a fresh record: 127 must pass atTop and announce 1, 0 must
    // pass atZero and announce 0. Only handled[0] is checked, while exactly one announcement is
    // required.
    for (auto [value, passed, announced] : { std::tuple { 127, row.atTop, 1.0f }, std::tuple { 0, row.atZero, 0.0f } })
    {
        recorder->forget();
        run ({ cc (row.controller, value) });

        ASSERT_FALSE (recorder->handled.empty());
        EXPECT_EQ (recorder->handled[0].first, row.parameterID);
        EXPECT_EQ (recorder->handled[0].second, passed) << "value " << value;
        ASSERT_EQ (recorder->announced.size(), 1u);
        EXPECT_EQ (recorder->announced[0].first, row.index);
        EXPECT_EQ (recorder->announced[0].second, announced);
    }
}

TEST_P (ControllerMap, VoiceTwoAndThreeRowsWaitForLinkOff)
{
    const auto& row = GetParam();
    // With LinkButton on, a voice 2 or 3 controller gives no handler call, no announcement and no
    // write, while voice 1 and global rows are still handled.
    const auto writes = runFresh ({ set ("LinkButton", 1) }, { cc (row.controller, 100) });

    EXPECT_EQ (recorder->handled.empty(), row.onlyWhileUnlinked);
    EXPECT_EQ (recorder->announced.empty(), row.onlyWhileUnlinked);

    if (row.onlyWhileUnlinked)
        EXPECT_TRUE (writes.empty());
}

// Ends per parameter, e.g. FilterFreq 0 to 2047, PulsW 0 to 4094, CenT -100 to 100; each case is
// named after its controller number, as cc74.
INSTANTIATE_TEST_SUITE_P (Controllers, ControllerMap, ::testing::Values (
    MapRow {  7, "SidVol",      0,     0.0f,   15.0f, false },
    MapRow { 74, "FilterFreq",  47,    0.0f, 2047.0f, false },
    MapRow { 71, "ResoNance",   48,    0.0f,   15.0f, false },
    MapRow { 73, "AttAck1",     2,     0.0f,   15.0f, false },
    MapRow { 75, "DeCay1",      5,     0.0f,   15.0f, false },
    MapRow { 76, "SuStain1",    8,     0.0f,   15.0f, false },
    MapRow { 72, "ReLease1",    11,    0.0f,   15.0f, false },
    MapRow { 77, "PulsW1",      14,    0.0f, 4094.0f, false },
    MapRow { 20, "AttAck2",     3,     0.0f,   15.0f, true },
    MapRow { 21, "DeCay2",      6,     0.0f,   15.0f, true },
    MapRow { 22, "SuStain2",    9,     0.0f,   15.0f, true },
    MapRow { 23, "ReLease2",    12,    0.0f,   15.0f, true },
    MapRow { 24, "PulsW2",      15,    0.0f, 4094.0f, true },
    MapRow { 25, "AttAck3",     4,     0.0f,   15.0f, true },
    MapRow { 26, "DeCay3",      7,     0.0f,   15.0f, true },
    MapRow { 27, "SuStain3",    10,    0.0f,   15.0f, true },
    MapRow { 28, "ReLease3",    13,    0.0f,   15.0f, true },
    MapRow { 29, "PulsW3",      16,    0.0f, 4094.0f, true },
    MapRow { 78, "OcTave1",     20,   -4.0f,    4.0f, false },
    MapRow { 79, "SeMi1",       23,  -12.0f,   12.0f, false },
    MapRow { 70, "CenT1",       26, -100.0f,  100.0f, false },
    MapRow { 85, "OcTave2",     21,   -4.0f,    4.0f, true },
    MapRow { 86, "SeMi2",       24,  -12.0f,   12.0f, true },
    MapRow { 87, "CenT2",       27, -100.0f,  100.0f, true },
    MapRow { 88, "OcTave3",     22,   -4.0f,    4.0f, true },
    MapRow { 89, "SeMi3",       25,  -12.0f,   12.0f, true },
    MapRow { 90, "CenT3",       28, -100.0f,  100.0f, true }),
    [] (const auto& info) { return "cc" + std::to_string (info.param.controller); });

//==============================================================================
// Values between the ends, and what the handler makes of them.

struct ValueCase
{
    const char* name;
    int controller, value;
    float passed, announced;
    // Register and value pairs expected; empty for the tuning parameters, which write nothing
    // until the next note.
    Writes writes;
};

class ControllerValues : public ControllerFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P (ControllerValues, PassTheseValues)
{
    const auto& c = GetParam();
    const auto writes = runFresh ({}, { cc (c.controller, c.value) });

    // The decimals are rounded: within a few steps of the float.
    ASSERT_EQ (recorder->handled.size(), 1u);
    EXPECT_NEAR (recorder->handled[0].second, c.passed, 1e-5f);
    ASSERT_EQ (recorder->announced.size(), 1u);
    EXPECT_FLOAT_EQ (recorder->announced[0].second, c.announced);
    EXPECT_EQ (writes, c.writes);
}

// Value 64 announces 64/127 = 0.503937 and passes the low end plus that share of the span: volume
// 15 × 0.503937 = 7.559055, written as 7; octave -4 + 8 × 0.503937 = 0.031496; cent -100 + 200 ×
// 0.503937 = 0.787399. Pulse width 4094 is written as 0xFE and 0x0F, and cutoff 2047 as 7 and 255,
// since 255 << 3 | 7 = 2047.
INSTANTIATE_TEST_SUITE_P (Controllers, ControllerValues, ::testing::Values (
    ValueCase { "volumeTop",        7, 127,   15.0f,     1.0f,      volume (15) },
    ValueCase { "volumeMiddle",     7,  64,    7.559055f, 0.503937f, volume (7) },
    ValueCase { "volumeBottom",     7,   0,    0.0f,     0.0f,      volume (0) },
    ValueCase { "octaveBottom",    78,   0,   -4.0f,     0.0f,      {} },
    ValueCase { "octaveMiddle",    78,  64,    0.031496f, 0.503937f, {} },
    ValueCase { "semitoneMiddle",  79,  64,    0.094488f, 0.503937f, {} },
    ValueCase { "centMiddle",      70,  64,    0.787399f, 0.503937f, {} },
    ValueCase { "pulseWidthZero",  77,   0,    0.0f,     0.0f,      (Writes { { 2, 0 }, { 3, 0 } }) },
    ValueCase { "pulseWidthTop",   77, 127, 4094.0f,     1.0f,      (Writes { { 2, 0xFE }, { 3, 0x0F } }) },
    ValueCase { "cutoffTop",       74, 127, 2047.0f,     1.0f,      (Writes { { 21, 7 }, { 22, 255 } }) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ControllerFixture, CopiesTakeTheControllerValue)
{
    // Octave at 64 passes 0.031496, which the copy holds as 0; semitone at 127 passes 12; cent
    // keeps its fraction.
    runFresh ({}, { cc (78, 64), cc (79, 127), cc (70, 64) });

    EXPECT_EQ (processor->octave[0], 0);
    EXPECT_EQ (processor->semitone[0], 12);
    EXPECT_NEAR (processor->cent[0], 0.787399f, 1e-5f);
}

TEST_F (ControllerFixture, ScaledCutoffFollowsTheFilterScale)
{
    // With FilterScale on, controller 127 leaves the copy at 71, written as 8 << 3 | 7 rather than
    // the 2047 of the unscaled case.
    const auto writes = runFresh ({ set ("FilterScale", 1) }, { cc (74, 127) });

    EXPECT_EQ (writes, (Writes { { 21, 7 }, { 22, 8 } }));
    EXPECT_EQ (processor->filterCutoff, 71);
}

TEST_F (ControllerFixture, TuningControllersWaitForTheNextNote)
{
    run ({ on (69) });

    // Moving cent to +100 writes nothing under the held A4; the next note-on closes all three
    // gates, then voice 1 sounds 440 × 2^(100/1200) Hz, and voices 2 and 3 are tuned to note 69
    // and gated.
    EXPECT_TRUE (run ({ cc (70, 127) }).empty());
    EXPECT_EQ (run ({ on (69) }), gate (1, false) + gate (2, false) + gate (3, false)
                                      + frequency (1, 440.0 * std::pow (2.0, 100.0 / 1200.0)) + gate (1, true)
                                      + tune (2, 69) + gate (2, true) + tune (3, 69) + gate (3, true));
}

// A note is held, so a controller that released it would show too.
TEST_F (ControllerFixture, UnmappedControllersChangeNothing)
{
    // Numbers just outside the mapped ranges (19 and 30 around 20–29, 69 and 80 around 70–79, 84
    // and 91 around 85–90) and a few others: none may write, call the handler or announce.
    for (auto number : { 1, 64, 0, 19, 30, 69, 80, 84, 91, 127 })
    {
        EXPECT_TRUE (runFresh ({ on (60) }, { cc (number, 100) }).empty()) << number;
        EXPECT_TRUE (recorder->handled.empty()) << number;
        EXPECT_TRUE (recorder->announced.empty()) << number;
    }
}

TEST_F (ControllerFixture, OtherChannelsAreFilteredOut)
{
    // The channel is set to 5: the controller and the wheel on channels 6 and 4 are dropped, while
    // on channel 5 both pass, one announcement each.
    runFresh ({ set ("MidiChannel", 5) }, { cc (7, 10, 6), wheel (100, 6), cc (7, 10, 4) });
    EXPECT_TRUE (recorder->handled.empty());
    EXPECT_TRUE (recorder->announced.empty());

    run ({ cc (7, 10, 5), wheel (100, 5) });
    EXPECT_FALSE (recorder->handled.empty());
    EXPECT_EQ (recorder->announced.size(), 2u);
}

TEST_F (ControllerFixture, ModeDoesNotMatter)
{
    // With ModeButton on, controller 7 at 64 still sets volume to 7, as 64/127 × 15 = 7.56 is held
    // as 7.
    runFresh ({ set ("ModeButton", 1) }, { cc (7, 64) });

    EXPECT_EQ (processor->volume, 7);
}

//==============================================================================
// A controller's value takes effect and stays, the first message of each
// parameter included: on a new processor, after a load that leaves the
// parameter as it was, and after an init. The parameter, and so the saved
// state, keep their own value.

using Shadow = std::array<SIDVoiceShadow, 3>;

struct Road
{
    const char* name;
    std::vector<Step> steps;
    const char* parameterID;            // keeps its default
    // copy reads the processor's own field and chip reads the device's register shadow; they are
    // compared with copyAfter and chipAfter.
    int (*copy) (const TavikAudioProcessor&);
    int (*chip) (const Shadow&);
    int copyAfter, chipAfter;
};

enum class Before { nothing, loadOfTheSameState, init };

// Indexed by the enum's value, both by operator<< and by the case names, so it must keep the order
// of Before.
const char* const beforeNames[] { "OnANewProcessor", "AfterALoad", "AfterAnInit" };

std::ostream& operator<< (std::ostream& os, Before b) { return os << beforeNames[(int) b]; }

// Casts to float for HardSIDDevice::frequencyWord, giving the word expected in voice 1's frequency
// registers.
int frequencyWordOf (double hz) { return HardSIDDevice::frequencyWord ((float) hz); }

// Cutoff 127 gives 2047 in the copy and 255 << 3 | 7 on the chip; the wheel at 16383 bends by
// 8191, an octave, so the held A4 sounds at 880 Hz.
const Road roads[]
{
    { "volume",   { cc (7, 0) },                 "SidVol",
      [] (auto& p) { return p.volume; },         [] (auto& c) { return (int) c[0].volumeNibble; },            0, 0 },
    { "cutoff",   { cc (74, 127) },              "FilterFreq",
      [] (auto& p) { return p.filterCutoff; },   [] (auto& c) { return c[0].cutoffHi << 3 | c[0].cutoffLo; }, 2047, 2047 },
    { "semitone", { cc (79, 127), on (57) },     "SeMi1",      // heard on the next note: 57 sounds as 69
      [] (auto& p) { return p.semitone[0]; },    [] (auto& c) { return c[0].freqHi << 8 | c[0].freqLo; },     12, frequencyWordOf (440.0) },
    { "wheel",    { on (69), wheel (16383) },    "PitchBender",
      [] (auto& p) { return (int) p.pitchBend; }, [] (auto& c) { return c[0].freqHi << 8 | c[0].freqLo; },    8191, frequencyWordOf (880.0) },
};

class FirstControllerMessage : public ControllerFixture,
                               public ::testing::WithParamInterface<std::tuple<Road, Before>> {};

TEST_P (FirstControllerMessage, TakesEffectAndStays)
{
    const auto& road = std::get<0> (GetParam());

    // Brings the processor to its starting state: untouched, reloaded from its own saved state, or
    // reset through InitButton with the messages it queued drained.
    switch (std::get<1> (GetParam()))
    {
        case Before::nothing: break;

        case Before::loadOfTheSameState:
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            processor->setStateInformation (state.getData(), (int) state.getSize());
            break;
        }

        case Before::init:
            setParameter ("InitButton", 1.0f);
            drainMessages();
            break;
    }

    // Only the road's own messages are recorded; drainMessages lets queued message-thread work
    // run, so an undo of the change would show in the checks below.
    recorder->forget();
    run (road.steps);
    drainMessages();

    // Exactly one handler call for the road's parameter: a second would carry the parameter's
    // unchanged value and take the controller's effect back.
    const auto handled = std::count_if (recorder->handled.begin(), recorder->handled.end(),
                                        [&] (auto& h) { return h.first == road.parameterID; });
    EXPECT_EQ (handled, 1) << "the framework passed the parameter's own value on";
    EXPECT_EQ (road.copy (*processor), road.copyAfter);
    EXPECT_EQ (road.chip (device().getShadow()), road.chipAfter);

    // The controller moved only the processor's copy and the chip; the parameter, and the saved
    // XML with it, keep the default.
    const auto defaultValue = findParameterRow (road.parameterID)->defaultValue;
    EXPECT_EQ (parameterValue (road.parameterID), defaultValue);

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    auto* element = xml->getChildByAttribute ("id", road.parameterID);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ ((float) element->getDoubleAttribute ("value"), defaultValue);
}

std::string firstMessageCaseName (const ::testing::TestParamInfo<std::tuple<Road, Before>>& info)
{
    return std::string (std::get<0> (info.param).name) + beforeNames[(int) std::get<1> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (Controllers, FirstControllerMessage,
    ::testing::Combine (::testing::ValuesIn (roads),
                        ::testing::Values (Before::nothing, Before::loadOfTheSameState, Before::init)),
    firstMessageCaseName);

// A whole-state change takes back only what a controller moved: one handler
// call and one announcement for it, the cutoff's two writes, and no gate
// closed under the held note. With nothing moved, a load calls and writes
// nothing.
TEST_F (ControllerFixture, WholeStateChangeTakesBackOnlyWhatAControllerMoved)
{
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // Each load clears the record and marks the writes first, so it returns only what
    // setStateInformation itself wrote.
    auto load = [&]
    {
        recorder->forget();
        markWrites();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        return newWrites();
    };

    // The state captured above has cutoff 0; after the controller sets 2047 under a held middle C,
    // the load writes both cutoff registers back to 0, calls the handler once and announces index
    // 47 at 0.
    run ({ on (60), cc (74, 127) });

    EXPECT_EQ (load(), (Writes { { 21, 0 }, { 22, 0 } }));
    EXPECT_EQ (recorder->handled, (std::vector<std::pair<std::string, float>> { { "FilterFreq", 0.0f } }));
    EXPECT_EQ (recorder->announced, (std::vector<std::pair<int, float>> { { 47, 0.0f } }));
    EXPECT_EQ (processor->filterCutoff, 0);

    // A second load finds nothing that differs from the state, so it writes, calls and announces
    // nothing.
    EXPECT_TRUE (load().empty());
    EXPECT_TRUE (recorder->handled.empty());
    EXPECT_TRUE (recorder->announced.empty());
}

// Bytes above 127 make a channel message malformed: it is ignored whole, a
// note's as a controller's or the wheel's.
struct MalformedCase
{
    const char* name;
    juce::uint8 bytes[3];
};

class MalformedMessage : public ControllerFixture, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P (MalformedMessage, ChangesNothing)
{
    const auto& c = GetParam();
    // The three bytes go straight into juce::MidiMessage rather than through the step helpers, so
    // the byte above 127 reaches the processor as it stands.
    const auto writes = runFresh ({}, { { juce::MidiMessage (c.bytes[0], c.bytes[1], c.bytes[2]) } });

    EXPECT_TRUE (writes.empty());
    EXPECT_TRUE (recorder->handled.empty());
    EXPECT_TRUE (recorder->announced.empty());
    // The processor's starting values: volume 15, decay 7 on voice 1, no bend and no held note.
    EXPECT_EQ (processor->volume, 15);
    EXPECT_EQ (processor->decay[0], 7);
    EXPECT_EQ (processor->pitchBend, 0.0f);
    EXPECT_TRUE (processor->heldNotes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Controllers, MalformedMessage, ::testing::Values (
    MalformedCase { "decayValue",      { 0xB0, 75, 0xFF } },
    MalformedCase { "volumeValue",     { 0xB0, 7, 0xFF } },
    MalformedCase { "wheelLowByte",    { 0xE0, 0xFF, 64 } },
    MalformedCase { "noteVelocity",    { 0x90, 60, 0xFF } },
    MalformedCase { "noteNumber",      { 0x90, 0xFF, 100 } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The pitch wheel

struct WheelCase
{
    int position;
    float passed, announced;
};

std::ostream& operator<< (std::ostream& os, const WheelCase& c) { return os << "wheel at " << c.position; }

class PitchWheel : public ControllerFixture, public ::testing::WithParamInterface<WheelCase> {};

TEST_P (PitchWheel, PassesAndAnnounces)
{
    const auto& c = GetParam();
    runFresh ({}, { wheel (c.position) });

    ASSERT_FALSE (recorder->handled.empty());
    // The value passed is the position less 8192: 16383 gives 8191, 0 gives -8192; the wheel is
    // always announced at index 63.
    EXPECT_EQ (recorder->handled[0], (std::pair<std::string, float> { "PitchBender", c.passed }));
    ASSERT_EQ (recorder->announced.size(), 1u);
    EXPECT_EQ (recorder->announced[0], (std::pair<int, float> { 63, c.announced }));
}

INSTANTIATE_TEST_SUITE_P (Controllers, PitchWheel, ::testing::Values (
    WheelCase { 8192, 0.0f, 0.5f }, WheelCase { 16383, 8191.0f, 1.0f }, WheelCase { 0, -8192.0f, 0.0f }),
    [] (const auto& info) { return "position" + std::to_string (info.param.position); });

TEST_F (ControllerFixture, WheelBendsEveryEnabledVoiceAtOnce)
{
    run ({ on (69) });

    // With A4 held, the full bend of 8191 takes all three voices to 880 Hz in one block, and the
    // processor keeps 8191 as pitchBend.
    EXPECT_EQ (run ({ wheel (16383) }), frequency (1, 880) + frequency (2, 880) + frequency (3, 880));
    EXPECT_EQ (processor->pitchBend, 8191.0f);

    // The lowest position bends a hair more than an octave down.
    const auto writes = run ({ wheel (0) });
    EXPECT_EQ (writes, frequency (1, TavikAudioProcessor::bendFrequency (440.0, -8192.0f))
                         + frequency (2, TavikAudioProcessor::bendFrequency (440.0, -8192.0f))
                         + frequency (3, TavikAudioProcessor::bendFrequency (440.0, -8192.0f)));
}
} // namespace
