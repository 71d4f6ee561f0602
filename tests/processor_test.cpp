#include "ProcessorFixture.h"
#include "MessagePump.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace
{
//==============================================================================
// The parameter table as hosts see it.

struct ExpectedParameter
{
    int index;
    const char* id;
    const char* name;
    float start, end, defaultValue;
    bool onOff;
};

// clang-format off
const ExpectedParameter expectedParameters[] =
{
    {  0, "SidVol", "SIDVolume", 0, 15, 15, false },      {  1, "VelVol", "Velocity", 0, 1, 0, true },
    {  2, "AttAck1", "Attack1", 0, 15, 1, false },        {  3, "AttAck2", "Attack2", 0, 15, 1, false },
    {  4, "AttAck3", "Attack3", 0, 15, 1, false },        {  5, "DeCay1", "Decay1", 0, 15, 7, false },
    {  6, "DeCay2", "Decay2", 0, 15, 7, false },          {  7, "DeCay3", "Decay3", 0, 15, 7, false },
    {  8, "SuStain1", "Sustain1", 0, 15, 7, false },      {  9, "SuStain2", "Sustain2", 0, 15, 7, false },
    { 10, "SuStain3", "Sustain3", 0, 15, 7, false },      { 11, "ReLease1", "Release1", 0, 15, 7, false },
    { 12, "ReLease2", "Release2", 0, 15, 7, false },      { 13, "ReLease3", "Release3", 0, 15, 7, false },
    { 14, "PulsW1", "Pulswith1", 1, 4094, 1024, false },  { 15, "PulsW2", "Pulswith2", 1, 4094, 1024, false },
    { 16, "PulsW3", "Pulswith3", 1, 4094, 1024, false },  { 17, "VoiCe1", "Voice1", 0, 1, 1, true },
    { 18, "VoiCe2", "Voice2", 0, 1, 1, true },            { 19, "VoiCe3", "Voice3", 0, 1, 1, true },
    { 20, "OcTave1", "Octave1", -4, 4, 0, false },        { 21, "OcTave2", "Octave2", -4, 4, 0, false },
    { 22, "OcTave3", "Octave3", -4, 4, 0, false },        { 23, "SeMi1", "Semitone1", -12, 12, 0, false },
    { 24, "SeMi2", "Semitone2", -12, 12, 0, false },      { 25, "SeMi3", "Semitone3", -12, 12, 0, false },
    { 26, "CenT1", "Cent1", -100, 100, 0, false },        { 27, "CenT2", "Cent2", -100, 100, 0, false },
    { 28, "CenT3", "Cent3", -100, 100, 0, false },        { 29, "NoiSe1", "Noise1", 0, 1, 0, true },
    { 30, "NoiSe2", "Noise2", 0, 1, 0, true },            { 31, "NoiSe3", "Noise3", 0, 1, 0, true },
    { 32, "PulSe1", "Pulse1", 0, 1, 1, true },            { 33, "PulSe2", "Pulse2", 0, 1, 1, true },
    { 34, "PulSe3", "Pulse3", 0, 1, 1, true },            { 35, "SaW1", "Saw1", 0, 1, 0, true },
    { 36, "SaW2", "Saw2", 0, 1, 0, true },                { 37, "SaW3", "Saw3", 0, 1, 0, true },
    { 38, "TriA1", "Tria1", 0, 1, 0, true },              { 39, "TriA2", "Tria2", 0, 1, 0, true },
    { 40, "TriA3", "Tria3", 0, 1, 0, true },              { 41, "RingMod1", "Ringmod1", 0, 1, 0, true },
    { 42, "RingMod2", "Ringmod2", 0, 1, 0, true },        { 43, "RingMod3", "Ringmod3", 0, 1, 0, true },
    { 44, "SynC1", "Sync1", 0, 1, 0, true },              { 45, "SynC2", "Sync2", 0, 1, 0, true },
    { 46, "SynC3", "Sync3", 0, 1, 0, true },              { 47, "FilterFreq", "Cutoff", 0, 2047, 0, false },
    { 48, "ResoNance", "Resonance", 0, 15, 0, false },    { 49, "FilterScale", "Filterscale", 0, 1, 0, true },
    { 50, "FilTer1", "Filter1", 0, 1, 0, true },          { 51, "FilTer2", "Filter2", 0, 1, 0, true },
    { 52, "FilTer3", "Filter3", 0, 1, 0, true },          { 53, "FilTerIn", "FilterIn", 0, 1, 0, true },
    { 54, "FilTerLP", "LowPass", 0, 1, 0, true },         { 55, "FilTerBP", "BandPass", 0, 1, 0, true },
    { 56, "FilTerHP", "HighPass", 0, 1, 0, true },        { 57, "FilTer3OFF", "3OFF", 0, 1, 0, true },
    { 58, "LegatoMode", "Legatomode", 0, 2, 0, false },   { 59, "NotePriorityMode", "Notepriority", 0, 2, 0, false },
    { 60, "MidiChannel", "Midichannel", 0, 16, 0, false },{ 61, "LinkButton", "Linkbutton", 0, 1, 0, true },
    { 62, "ResetButton", "ReSetbutton", 0, 1, 0, true },  { 63, "PitchBender", "Pitchbender", -8191, 8191, 0, false },
    { 64, "InitButton", "InItbutton", 0, 1, 0, true },    { 65, "BeNd1", "Bend1", 0, 1, 1, true },
    { 66, "BeNd2", "Bend2", 0, 1, 1, true },              { 67, "BeNd3", "Bend3", 0, 1, 1, true },
    { 68, "ModeButton", "Modebutton", 0, 1, 0, true },    { 69, "TuNe", "Tune", -100, 100, 0, false },
};
// clang-format on

TEST_F (ProcessorTest, SeventyParametersInTableOrder)
{
    const auto& params = processor->getParameters();
    ASSERT_EQ (params.size(), 70);

    for (const auto& e : expectedParameters)
    {
        SCOPED_TRACE (e.id);
        auto* p = dynamic_cast<RecordedParameter*> (params[e.index]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterIndex(), e.index);
        EXPECT_EQ (p->paramID, e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_EQ (p->getNormalisableRange().start, e.start);
        EXPECT_EQ (p->getNormalisableRange().end, e.end);
        EXPECT_EQ (p->getNormalisableRange().interval, 1.0f);
        EXPECT_EQ (p->getNormalisableRange().skew, 1.0f);
        EXPECT_EQ (p->getNumSteps(), (int) (e.end - e.start) + 1);   // what a host shows as the steps
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue);
        EXPECT_EQ (p->get(), e.defaultValue);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isDiscrete());
        EXPECT_FALSE (p->isBoolean());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const juce::AudioProcessorParameter& hostView = *p;

        if (e.onOff)
        {
            EXPECT_EQ (hostView.getText (p->convertTo0to1 (0.0f), 100), "Off");
            EXPECT_EQ (hostView.getText (p->convertTo0to1 (1.0f), 100), "On");
        }
        else
        {
            EXPECT_EQ (hostView.getText (p->convertTo0to1 (e.end), 100), juce::String ((int) e.end));
        }
    }
}

TEST (ParameterTexts, SwitchTextsAndNumberCuts)
{
    EXPECT_EQ (onOffValueToText (0.5f), "On");
    EXPECT_EQ (onOffValueToText (0.49f), "Off");
    EXPECT_EQ (onOffValueToText (1.0f), "On");
    EXPECT_EQ (onOffValueToText (0.0f), "Off");

    EXPECT_EQ (onOffTextToValue ("On"), 1.0f);
    for (const char* text : { "Off", "on", "ON", "1", "", " On" })
        EXPECT_EQ (onOffTextToValue (text), 0.0f) << text;

    ParameterChanges changes;

    const RecordedParameter pulseWidth (parameterTable[14], changes);
    EXPECT_EQ (pulseWidth.getText (pulseWidth.convertTo0to1 (1024.0f), 2), "10");

    const RecordedParameter voiceSwitch (parameterTable[17], changes);
    EXPECT_EQ (voiceSwitch.getText (0.0f, 2), "Off");
    EXPECT_EQ (voiceSwitch.getValueForText ("On"), 1.0f);
    EXPECT_EQ (voiceSwitch.getValueForText ("on"), 0.0f);
}

TEST_F (ProcessorTest, ParametersClampAndSnapWhatHostsSet)
{
    setParameter ("PulsW1", 0.0f);
    EXPECT_EQ (parameterValue ("PulsW1"), 1.0f);
    setParameter ("PitchBender", -9000.0f);
    EXPECT_EQ (parameterValue ("PitchBender"), -8191.0f);
    setParameter ("SidVol", 7.5f);
    EXPECT_EQ (parameterValue ("SidVol"), 8.0f);
    EXPECT_EQ (processor->volume, 8);
}

//==============================================================================
// Construction and destruction

std::vector<RegWrite> constructionWrites (bool ready)
{
    std::vector<RegWrite> w;
    if (ready)
    {
        w.push_back ({ 0, 0 });
        for (int r = 0; r <= 23; ++r)
            w.push_back ({ r, 0 });
    }
    w.push_back ({ 24, 0x0F });
    for (int base : { 0, 7, 14 })
        for (RegWrite x : { RegWrite { base + 5, 0x10 }, { base + 5, 0x17 }, { base + 6, 0x70 }, { base + 6, 0x77 } })
            w.push_back (x);
    for (int base : { 0, 7, 14 })
    {
        w.push_back ({ base + 2, 0x00 });
        w.push_back ({ base + 3, 0x04 });
    }
    for (int base : { 0, 7, 14 })
        w.push_back ({ base + 4, 0x40 });
    return w;
}

std::vector<RegWrite> sentWrites (size_t atLeast)
{
    for (int i = 0; i < 3000; ++i)   // up to 30 s, far beyond any machine's pace
    {
        std::vector<RegWrite> writes;
        for (const auto& e : driverEvents())
            if (e.kind == HardSIDStandinWrite)
                writes.push_back ({ e.reg, e.value });
        if (writes.size() >= atLeast)
            return writes;
        juce::Thread::sleep (10);
    }
    return {};
}

TEST_F (StandinDriverTest, ConstructionOnReadyDeviceSendsResetAndDefaults)
{
    {
        TavikAudioProcessor processor;
        EXPECT_EQ (processor.getHardSIDDevice()->getStatus(), HardSIDDevice::ready);
        EXPECT_EQ (sentWrites (47), constructionWrites (true));

        const auto events = driverEvents();
        ASSERT_GE (events.size(), 3u);
        EXPECT_EQ (events[0].kind, HardSIDStandinLock);
        EXPECT_EQ (events[1].kind, HardSIDStandinReset);
        EXPECT_EQ (events[2].kind, HardSIDStandinFlush);
        HardSIDStandin_ClearRecord();
    }

    // Destruction resets the chip again and stops the write thread.
    const auto events = driverEvents();
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events[0].kind, HardSIDStandinLock);
    EXPECT_EQ (events[1].kind, HardSIDStandinReset);
    EXPECT_EQ (events[2].kind, HardSIDStandinFlush);
}

TEST_F (StandinDriverTest, ConstructionOnDeviceNotReadyQueuesOnlyTheDefaults)
{
    HardSIDStandin_SetVersion (0x0202);
    TavikAudioProcessor processor;

    EXPECT_EQ (processor.getHardSIDDevice()->getStatus(), HardSIDDevice::driverTooOld);
    EXPECT_FALSE (processor.getHardSIDDevice()->isWriteThreadRunning());
    EXPECT_EQ (pendingWrites (*processor.getHardSIDDevice()), constructionWrites (false));
    EXPECT_TRUE (driverEvents().empty());
}

TEST_F (ProcessorTest, FrameworkOverrides)
{
    EXPECT_EQ (processor->getName(), "TAVIK-Pim");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");

    using Set = juce::AudioChannelSet;
    auto layoutWith = [] (const Set& output) { juce::AudioProcessor::BusesLayout l; l.outputBuses.add (output); return l; };
    EXPECT_TRUE (processor->checkBusesLayoutSupported (layoutWith (Set::stereo())));
    EXPECT_TRUE (processor->checkBusesLayoutSupported (layoutWith (Set::mono())));
    EXPECT_FALSE (processor->checkBusesLayoutSupported (layoutWith (Set::create5point1())));
    EXPECT_FALSE (processor->checkBusesLayoutSupported (layoutWith (Set::disabled())));
}

//==============================================================================
// Programs

TEST_F (ProcessorTest, ProgramsRestoreTheDefaults)
{
    EXPECT_EQ (processor->getNumPrograms(), 3);
    EXPECT_EQ (processor->getProgramName (0), "init 1");
    EXPECT_EQ (processor->getProgramName (2), "init 3");
    EXPECT_EQ (processor->getProgramName (3), "");
    EXPECT_EQ (processor->getProgramName (-1), "");
}

// Program 1 is chosen and every parameter moved off its default first.
struct ProgramCase { const char* name; int index; bool restores; };

class ProgramIndex : public ProcessorTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P (ProgramIndex, RestoresTheDefaultsOnlyForThePrograms)
{
    processor->setCurrentProgram (1);

    for (const auto& e : expectedParameters)
        if (juce::String (e.id) != "ResetButton" && juce::String (e.id) != "InitButton")
            setParameter (e.id, e.defaultValue == e.end ? e.start : e.end);

    juce::MemoryBlock before;
    processor->getStateInformation (before);
    markWrites();

    processor->setCurrentProgram (GetParam().index);

    if (GetParam().restores)
    {
        for (const auto& e : expectedParameters)
            EXPECT_EQ (parameterValue (e.id), e.defaultValue) << e.id;

        EXPECT_EQ (processor->attack[1], 1);
        EXPECT_EQ (processor->getCurrentProgram(), GetParam().index);
    }
    else
    {
        juce::MemoryBlock after;
        processor->getStateInformation (after);
        EXPECT_EQ (before, after);
        EXPECT_TRUE (newWrites().empty());
        EXPECT_EQ (processor->attack[1], 15);
        EXPECT_EQ (processor->getCurrentProgram(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P (Processor, ProgramIndex, ::testing::Values (
    ProgramCase { "minusOne", -1, false },
    ProgramCase { "first",     0, true },
    ProgramCase { "last",      2, true },
    ProgramCase { "three",     3, false },
    ProgramCase { "five",      5, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Saved state

juce::MemoryBlock stateBlock (const juce::String& xml, int countAdjust = 0)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.getNumBytesAsUTF8() + countAdjust);
    out << xml;
    out.writeByte (0);
    return block;
}

// The values a save writes, by parameter ID; NaN for one written without a value.
std::map<juce::String, float> savedValues (TavikAudioProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8,
                                                             (int) saved.getSize() - 9));
    std::map<juce::String, float> values;

    if (xml != nullptr)
        for (auto* param : xml->getChildIterator())
            values[param->getStringAttribute ("id")] = param->hasAttribute ("value")
                                                         ? (float) param->getDoubleAttribute ("value")
                                                         : std::numeric_limits<float>::quiet_NaN();
    return values;
}

TEST_F (ProcessorTest, StateBlockLayoutAndRoundTrip)
{
    setParameter ("SidVol", 9.0f);
    setParameter ("CenT2", -42.0f);
    setParameter ("ModeButton", 1.0f);

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    const auto* bytes = static_cast<const char*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) block.getSize() - 9));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TAVIK"));
    EXPECT_EQ (xml->getNumChildElements(), 70);
    auto* vol = xml->getChildByAttribute ("id", "SidVol");
    ASSERT_NE (vol, nullptr);
    EXPECT_TRUE (vol->hasTagName ("PARAM"));
    EXPECT_EQ (vol->getDoubleAttribute ("value"), 9.0);

    TavikAudioProcessor other;
    other.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (other.volume, 9);
    EXPECT_EQ (other.cent[1], -42.0f);
    EXPECT_TRUE (other.polyMode.load());
    EXPECT_EQ (other.getCurrentProgram(), 0);
}

TEST_F (ProcessorTest, LowerCaseRootIsAccepted)
{
    const auto block = stateBlock (R"(<?xml version="1.0" encoding="UTF-8"?><tavik><PARAM id="AttAck1" value="13"/></tavik>)");
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterValue ("AttAck1"), 13.0f);
    EXPECT_EQ (processor->attack[0], 13);
}

TEST_F (ProcessorTest, CountBeyondTheBlockCutsTheText)
{
    // The count claims 50 more bytes than there are: the text ends at the block's end.
    const auto block = stateBlock (R"(<TAVIK><PARAM id="DeCay3" value="3"/></TAVIK>)", 50);
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterValue ("DeCay3"), 3.0f);
}

struct BadStateCase
{
    const char* name;
    std::function<juce::MemoryBlock()> make;
};

class MalformedState : public ProcessorTest, public ::testing::WithParamInterface<BadStateCase> {};

TEST_P (MalformedState, ChangesNothing)
{
    setParameter ("SuStain2", 11.0f);
    juce::MemoryBlock before;
    processor->getStateInformation (before);
    markWrites();

    const auto block = GetParam().make();
    processor->setStateInformation (block.getData(), (int) block.getSize());

    juce::MemoryBlock after;
    processor->getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_TRUE (newWrites().empty());
    EXPECT_EQ (processor->sustain[1], 11);
}

const juce::String goodXml = R"(<TAVIK><PARAM id="SuStain2" value="4"/></TAVIK>)";

// A good block, with these bytes in the root's attribute or after its end.
juce::MemoryBlock goodXmlWithBytes (const std::string& inAttribute, const std::string& atTheEnd = {})
{
    const juce::String xml = "<TAVIK label=\"" + juce::String::repeatedString ("@", (int) inAttribute.size())
                             + "\"><PARAM id=\"SuStain2\" value=\"4\"/></TAVIK>" + juce::String::repeatedString ("@", (int) atTheEnd.size());
    auto block = stateBlock (xml);
    block.copyFrom (inAttribute.data(), 8 + xml.indexOf ("@"), inAttribute.size());
    block.copyFrom (atTheEnd.data(), (int) block.getSize() - 1 - (int) atTheEnd.size(), atTheEnd.size());
    return block;
}

INSTANTIATE_TEST_SUITE_P (Processor, MalformedState, ::testing::Values (
    BadStateCase { "empty",        [] { return juce::MemoryBlock(); } },
    BadStateCase { "eightBytes",   [] { auto b = stateBlock (goodXml); b.setSize (8); return b; } },
    BadStateCase { "otherMagic",   [] { auto b = stateBlock (goodXml); b[0] = 'X'; return b; } },
    BadStateCase { "countZero",    [] { auto b = stateBlock (goodXml); b.copyFrom ("\0\0\0\0", 4, 4); return b; } },
    BadStateCase { "countNegative",[] { auto b = stateBlock (goodXml); b.copyFrom ("\xff\xff\xff\xff", 4, 4); return b; } },
    BadStateCase { "beyondUnicode",[] { return goodXmlWithBytes ("\xF4\x90\x80\x80"); } },
    BadStateCase { "cutCharacter", [] { return goodXmlWithBytes ("", "\xE2\x82"); } },
    BadStateCase { "notXml",       [] { return stateBlock ("<TAVIK><PARAM id="); } },
    BadStateCase { "instructionInContent", [] { return stateBlock (R"(<TAVIK><PARAM id="SidVol" value="3"/><?x?>y</TAVIK>)"); } },
    BadStateCase { "otherRoot",    [] { return stateBlock (R"(<SYNTH><PARAM id="SuStain2" value="4"/></SYNTH>)"); } },
    BadStateCase { "deepNesting",  [] { juce::MemoryOutputStream xml; xml << "<TAVIK>"; for (int i = 0; i < 200000; ++i) xml << "<a>"; return stateBlock (xml.toUTF8()); } }),
    [] (const auto& info) { return std::string (info.param.name); });

// The blocks of the rows above with proper characters in place of the bad
// bytes: the highest code point and a whole euro sign.
TEST_F (ProcessorTest, GoodUtf8InTheSameBlockLoads)
{
    const auto block = goodXmlWithBytes ("\xF4\x8F\xBF\xBF", "\xE2\x82\xAC");
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterValue ("SuStain2"), 4.0f);
}

struct ValueCase { const char* value; float expected; };

class StateValues : public ProcessorTest, public ::testing::WithParamInterface<ValueCase> {};

// Values in a loaded state are checked: unreadable ones give the default,
// out-of-range ones are clamped into the range.
TEST_P (StateValues, AreCheckedBeforeTheyReachTheParameter)
{
    const auto xml = juce::String (R"(<TAVIK><PARAM id="PulsW3" value=")") + GetParam().value
                     + R"("/><PARAM id="Unknown" value="3"/><PARAM id="pulsw3" value="7"/></TAVIK>)";
    const auto block = stateBlock (xml);
    // A session under way: the framework has announced the parameter and
    // saved its value once. (It writes a fresh processor's values in full.)
    setParameter ("PulsW3", 1024.0f);
    savedValues (*processor);
    processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (parameterValue ("PulsW3"), GetParam().expected);
    EXPECT_EQ (processor->pulseWidth[2], (int) GetParam().expected);
    EXPECT_EQ (savedValues (*processor)["PulsW3"], GetParam().expected);   // the next save writes what it holds
}

INSTANTIATE_TEST_SUITE_P (Processor, StateValues, ::testing::Values (
    ValueCase { "300", 300.0f },
    ValueCase { "9999", 4094.0f },
    ValueCase { "1024.4", 1024.0f },   // the value it has already
    ValueCase { "300.5", 301.0f },
    ValueCase { "-5", 1.0f },
    ValueCase { "nan", 1024.0f },
    ValueCase { "inf", 1024.0f },
    ValueCase { "1e999", 1024.0f },
    ValueCase { "twelve", 1024.0f },
    ValueCase { "", 1024.0f }));

TEST_F (ProcessorTest, MissingParametersTakeTheirDefaults)
{
    setParameter ("TuNe", 50.0f);
    const auto block = stateBlock (R"(<TAVIK><PARAM id="SidVol" value="3"/><PARAM id="TuNe"/></TAVIK>)");
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterValue ("SidVol"), 3.0f);
    EXPECT_EQ (parameterValue ("TuNe"), 0.0f);
}

TEST_F (ProcessorTest, HugeBlockIsHandled)
{
    juce::MemoryOutputStream xml;
    xml << "<TAVIK>";
    for (int i = 0; i < 200000; ++i)
        xml << R"(<PARAM id="SidVol" value="2"/>)";
    xml << "</TAVIK>";

    const auto block = stateBlock (xml.toUTF8());
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterValue ("SidVol"), 2.0f);
}

//==============================================================================
// Dispatch: parameter changes to copies and chip writes.

struct DispatchCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> before;   // set up first, writes not checked
    std::vector<std::pair<const char*, float>> changes;
    std::vector<RegWrite> expected;
};

class Dispatch : public ProcessorTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P (Dispatch, WritesTheRegisters)
{
    for (const auto& [id, value] : GetParam().before)
        processor->parameterChanged (id, value);
    markWrites();

    for (const auto& [id, value] : GetParam().changes)
        processor->parameterChanged (id, value);

    EXPECT_EQ (newWrites(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Processor, Dispatch, ::testing::Values (
    DispatchCase { "volume",              {}, { { "SidVol", 15 } }, { { 24, 0x0F } } },
    DispatchCase { "volumeWithModeBits",  { { "FilTerLP", 1 }, { "FilTer3OFF", 1 } }, { { "SidVol", 15 } }, { { 24, 0x9F } } },
    DispatchCase { "routingWithInput",    {}, { { "FilTer1", 1 }, { "FilTerIn", 1 } }, { { 23, 0x01 }, { 23, 0x09 } } },
    DispatchCase { "noiseOnOff",          {}, { { "NoiSe1", 1 }, { "NoiSe1", 0 } }, { { 4, 0xC8 }, { 4, 0x40 } } },
    DispatchCase { "waveformVoice3",      {}, { { "SaW3", 1 }, { "PulSe3", 0 } }, { { 18, 0x60 }, { 18, 0x20 } } },
    DispatchCase { "cutoffScaled",        { { "FilterScale", 1 } }, { { "FilterFreq", 2047 } }, { { 21, 7 }, { 22, 8 } } },
    DispatchCase { "cutoffScaled28",      { { "FilterScale", 1 } }, { { "FilterFreq", 28 }, { "FilterFreq", 29 } }, { { 21, 0 }, { 22, 0 }, { 21, 1 }, { 22, 0 } } },
    DispatchCase { "cutoffUnscaled",      {}, { { "FilterFreq", 2047 } }, { { 21, 7 }, { 22, 255 } } },
    DispatchCase { "scaleSwitchSilent",   {}, { { "FilterScale", 1 }, { "FilterScale", 0 } }, {} },
    DispatchCase { "resonance",           { { "FilTer2", 1 } }, { { "ResoNance", 9 } }, { { 23, 0x92 } } },
    DispatchCase { "envelopeTruncated",   {}, { { "AttAck2", 7.9f }, { "ReLease3", 3.2f } }, { { 12, 0x77 }, { 20, 0x73 } } },
    DispatchCase { "pulseWidth",          {}, { { "PulsW2", 4094 } }, { { 9, 0xFE }, { 10, 0x0F } } },
    DispatchCase { "ringAndSync",         {}, { { "RingMod1", 1 }, { "SynC1", 1 }, { "RingMod1", 0 } }, { { 4, 0x44 }, { 4, 0x46 }, { 4, 0x42 } } },
    DispatchCase { "modeClosesGates",     {}, { { "ModeButton", 1 } }, { { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 } } },
    DispatchCase { "modeBackClosesGates", { { "ModeButton", 1 } }, { { "ModeButton", 0 } }, { { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 } } },
    DispatchCase { "tuningWritesNothing", {}, { { "OcTave1", 2 }, { "SeMi1", 3 }, { "CenT1", 4 }, { "TuNe", 5 } }, {} },
    DispatchCase { "storedOnly",          {}, { { "VoiCe2", 0 }, { "VelVol", 1 }, { "LegatoMode", 2 }, { "NotePriorityMode", 1 }, { "MidiChannel", 5 }, { "LinkButton", 1 }, { "BeNd1", 0 } }, {} },
    DispatchCase { "wrongLetterCase",     {}, { { "sidvol", 3 }, { "SIDVOL", 3 }, { "Attack1", 3 }, { "", 1 } }, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

// Each filter switch reaches its own bit: the mode switches the high nibble
// of register 24 above the volume, the routing switches the low nibble of
// register 23 below the resonance.
TEST_F (ProcessorTest, EachFilterSwitchSetsItsOwnBit)
{
    struct SwitchBit { const char* id; int reg, bit; };

    const SwitchBit switches[]
    {
        { "FilTerLP", 24, 0x10 }, { "FilTerBP", 24, 0x20 }, { "FilTerHP", 24, 0x40 }, { "FilTer3OFF", 24, 0x80 },
        { "FilTer1",  23, 0x01 }, { "FilTer2",  23, 0x02 }, { "FilTer3",  23, 0x04 }, { "FilTerIn",   23, 0x08 },
    };

    setParameter ("SidVol", 5);
    setParameter ("ResoNance", 9);
    const auto otherNibble = [] (int reg) { return reg == 24 ? 0x05 : 0x90; };

    for (const auto& s : switches)
    {
        markWrites();
        setParameter (s.id, 1);
        setParameter (s.id, 0);
        EXPECT_EQ (newWrites(), (std::vector<RegWrite> { { s.reg, s.bit | otherNibble (s.reg) }, { s.reg, otherNibble (s.reg) } })) << s.id;
    }
}

TEST_F (ProcessorTest, WholeNumberCopiesTruncateTowardZero)
{
    processor->parameterChanged ("OcTave1", -3.9f);
    processor->parameterChanged ("SeMi2", 7.9f);
    processor->parameterChanged ("CenT3", -12.5f);
    processor->parameterChanged ("MidiChannel", 16.7f);

    EXPECT_EQ (processor->octave[0], -3);
    EXPECT_EQ (processor->semitone[1], 7);
    EXPECT_EQ (processor->cent[2], -12.5f);
    EXPECT_EQ (processor->midiChannel, 16);
}

TEST_F (ProcessorTest, ScaledCutoffIsStoredAfterScaling)
{
    processor->parameterChanged ("FilterScale", 1);
    processor->parameterChanged ("FilterFreq", 2047);
    EXPECT_EQ (processor->filterCutoff, 71);

    processor->parameterChanged ("FilterScale", 0);
    EXPECT_EQ (processor->filterCutoff, 71);
    processor->parameterChanged ("FilterFreq", 100);
    EXPECT_EQ (processor->filterCutoff, 100);
}

std::vector<RegWrite> resendWrites()
{
    return {
        { 24, 0x0F },
        { 5, 0x10 }, { 5, 0x17 }, { 6, 0x70 }, { 6, 0x77 },
        { 12, 0x10 }, { 12, 0x17 }, { 13, 0x70 }, { 13, 0x77 },
        { 19, 0x10 }, { 19, 0x17 }, { 20, 0x70 }, { 20, 0x77 },
        { 2, 0x00 }, { 3, 0x04 }, { 9, 0x00 }, { 10, 0x04 }, { 16, 0x00 }, { 17, 0x04 },
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // triangle
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // sawtooth
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // pulse
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // noise
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // ring modulation
        { 4, 0x40 }, { 11, 0x40 }, { 18, 0x40 },   // sync
        { 21, 0 }, { 22, 0 },
        { 23, 0 }, { 23, 0 }, { 23, 0 }, { 23, 0 }, { 23, 0 },
        { 24, 0x0F }, { 24, 0x0F }, { 24, 0x0F }, { 24, 0x0F },
    };
}

// The reset waits for the message thread, off the parameter's notification,
// and runs once: the init handed over after it (with every setting at its
// default) resets and resends nothing more.
TEST_F (ProcessorTest, ResetButtonResendsEverySettingOnEachChange)
{
    ASSERT_EQ (resendWrites().size(), 48u);

    for (float flip : { 1.0f, 0.0f })
    {
        setParameter ("ResetButton", flip);
        EXPECT_TRUE (newWrites().empty());

        drainMessages();
        EXPECT_EQ (newWrites(), resendWrites()) << "ResetButton " << flip;
    }

    setParameter ("InitButton", 1.0f);
    drainMessages();
    EXPECT_EQ (parameterValue ("InitButton"), 0.0f) << "the init never ran";
    EXPECT_TRUE (newWrites().empty());
}

// Every setting at a value of its own, away from its default, so that a
// resend that takes another setting's copy writes a different byte.
TEST_F (ProcessorTest, ResetButtonResendsEachSettingFromItsOwnCopy)
{
    const std::pair<const char*, float> settings[]
    {
        { "SidVol", 1 },
        { "AttAck1", 2 },  { "DeCay1", 5 },  { "SuStain1", 9 },   { "ReLease1", 12 },
        { "AttAck2", 3 },  { "DeCay2", 6 },  { "SuStain2", 10 },  { "ReLease2", 13 },
        { "AttAck3", 4 },  { "DeCay3", 8 },  { "SuStain3", 11 },  { "ReLease3", 14 },
        { "PulsW1", 0x123 }, { "PulsW2", 0x456 }, { "PulsW3", 0x789 },
        { "TriA1", 1 }, { "PulSe1", 0 }, { "NoiSe1", 1 },     // waveform 9
        { "SaW2", 1 },                                        // waveform 6
        { "TriA3", 1 }, { "SaW3", 1 }, { "PulSe3", 0 },       // waveform 3
        { "RingMod1", 1 }, { "SynC2", 1 }, { "RingMod3", 1 }, { "SynC3", 1 },
        { "FilterScale", 1 }, { "FilterFreq", 2000 },         // stored scaled: 69
        { "ResoNance", 15 },
        { "FilTer2", 1 }, { "FilTerIn", 1 },                  // routing 0xA
        { "FilTerLP", 1 }, { "FilTerHP", 1 },                 // mode 5
    };

    for (const auto& [id, value] : settings)
        setParameter (id, value);

    // The shadow is clear after the reset, so each byte holds only what the
    // resend has sent so far.
    const std::vector<RegWrite> expected
    {
        { 24, 0x01 },
        { 5, 0x20 },  { 5, 0x25 },  { 6, 0x90 },  { 6, 0x9C },
        { 12, 0x30 }, { 12, 0x36 }, { 13, 0xA0 }, { 13, 0xAD },
        { 19, 0x40 }, { 19, 0x48 }, { 20, 0xB0 }, { 20, 0xBE },
        { 2, 0x23 }, { 3, 0x01 }, { 9, 0x56 }, { 10, 0x04 }, { 16, 0x89 }, { 17, 0x07 },
        { 4, 0x98 }, { 11, 0x60 }, { 18, 0x30 },   // triangle: each voice's whole waveform, noise with the test bit
        { 4, 0x98 }, { 11, 0x60 }, { 18, 0x30 },   // sawtooth
        { 4, 0x98 }, { 11, 0x60 }, { 18, 0x30 },   // pulse
        { 4, 0x98 }, { 11, 0x60 }, { 18, 0x30 },   // noise
        { 4, 0x94 }, { 11, 0x60 }, { 18, 0x34 },   // ring modulation
        { 4, 0x94 }, { 11, 0x62 }, { 18, 0x36 },   // sync
        { 21, 5 }, { 22, 8 },
        { 23, 0xF0 },
        { 23, 0xFA }, { 23, 0xFA }, { 23, 0xFA }, { 23, 0xFA },
        { 24, 0x51 }, { 24, 0x51 }, { 24, 0x51 }, { 24, 0x51 },
    };

    ASSERT_EQ (expected.size(), 48u);

    for (float flip : { 1.0f, 0.0f })
    {
        markWrites();
        setParameter ("ResetButton", flip);
        drainMessages();
        EXPECT_EQ (newWrites(), expected) << "ResetButton " << flip;
    }
}

TEST_F (StandinDriverTest, ResetButtonOnReadyDeviceResetsBeforeTheResend)
{
    TavikAudioProcessor processor;
    sentWrites (47);
    HardSIDStandin_ClearRecord();

    processor.parameterChanged ("ResetButton", 1.0f);
    drainMessages();

    auto expected = resendWrites();
    for (int r = 23; r >= 0; --r)
        expected.insert (expected.begin(), RegWrite { r, 0 });
    expected.insert (expected.begin(), RegWrite { 0, 0 });

    EXPECT_EQ (sentWrites (73), expected);
    EXPECT_EQ (driverEvents()[0].kind, HardSIDStandinLock);
}

TEST_F (ProcessorTest, InitButtonRestoresEveryDefaultAndEmptiesTheLists)
{
    for (const auto& row : parameterTable)
        if (juce::String (row.id) != "InitButton" && juce::String (row.id) != "ResetButton")
            setParameter (row.id, row.defaultValue == row.end ? row.start : row.end);

    processor->heldNotes.add (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    processor->voiceNotes.add ({ 1, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });

    setParameter ("InitButton", 1.0f);

    // The lists are emptied at once; the parameters follow on the message thread.
    EXPECT_TRUE (processor->heldNotes.isEmpty());
    EXPECT_TRUE (processor->voiceNotes.isEmpty());
    drainMessages();

    for (const auto& row : parameterTable)
        EXPECT_EQ (parameterValue (row.id), row.defaultValue) << row.id;

    EXPECT_EQ (processor->volume, 15);
    EXPECT_EQ (processor->pulseWidth[2], 1024);
    EXPECT_FALSE (processor->polyMode.load());
    EXPECT_TRUE (processor->voiceOn[1]);
}

// The host hears "InitButton" back at 0 last, as the parameter holds it.
TEST_F (ProcessorTest, HostHearsInitButtonBackAtZeroLast)
{
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == 64)
                lastInitValue = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        float lastInitValue = -1.0f;
    } host;

    processor->addListener (&host);

    for (int click = 0; click < 2; ++click)
    {
        setParameter ("InitButton", 1.0f);
        pumpMessages (20);
        EXPECT_EQ (host.lastInitValue, 0.0f) << click;
        EXPECT_EQ (parameterValue ("InitButton"), 0.0f);
    }

    processor->removeListener (&host);
}

//==============================================================================
// The host's order across threads. A host calls from the message thread, its
// own loader thread and the audio thread; whole-state changes must come out
// in the order it made them.

// Runs `then` on a new thread that has processed a block first: an audio thread.
void onAudioThread (TavikAudioProcessor& processor, std::function<void()> then)
{
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
        then();
    });
    audio.join();
}

void playBlock (TavikAudioProcessor& processor, juce::MidiMessage message)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (message, 0);
    processor.processBlock (buffer, midi);
}

// A loaded state whose "InitButton" differs from the processor's runs no
// init: every parameter takes the block's value and stays tied to the tree
// that is saved next.
TEST_F (ProcessorTest, StateWithInitButtonSetLoadsWhole)
{
    const auto block = stateBlock (R"(<TAVIK><PARAM id="AttAck1" value="9"/><PARAM id="InitButton" value="1"/>)"
                                   R"(<PARAM id="SidVol" value="3"/><PARAM id="TuNe" value="40"/></TAVIK>)");
    processor->setStateInformation (block.getData(), (int) block.getSize());
    pumpMessages (20);

    EXPECT_EQ (parameterValue ("AttAck1"), 9.0f);
    EXPECT_EQ (parameterValue ("SidVol"), 3.0f);
    EXPECT_EQ (parameterValue ("TuNe"), 40.0f);
    EXPECT_EQ (processor->attack[0], 9);

    setParameter ("SidVol", 9.0f);   // as a host would, after the load

    auto saved = savedValues (*processor);

    for (const auto& row : parameterTable)
        EXPECT_EQ (saved[row.id], parameterValue (row.id)) << row.id;

    juce::MemoryBlock savedBlock;
    processor->getStateInformation (savedBlock);

    TavikAudioProcessor other;
    other.setStateInformation (savedBlock.getData(), (int) savedBlock.getSize());
    EXPECT_EQ (other.volume, 9);
    EXPECT_EQ (other.attack[0], 9);
    EXPECT_EQ (other.tune, 40.0f);
}

// A DAW reopening a project from its own thread: the program change it makes
// first must not undo the state it loads next.
TEST_F (ProcessorTest, LoaderThreadProgramThenStateKeepsTheState)
{
    const auto block = stateBlock (R"(<TAVIK><PARAM id="AttAck1" value="5"/><PARAM id="SidVol" value="12"/></TAVIK>)");

    std::thread loader ([&]
    {
        processor->setCurrentProgram (0);
        processor->setStateInformation (block.getData(), (int) block.getSize());
    });
    loader.join();
    pumpMessages (50);

    EXPECT_EQ (parameterValue ("AttAck1"), 5.0f);
    EXPECT_EQ (parameterValue ("SidVol"), 12.0f);
    EXPECT_EQ (processor->attack[0], 5);
    EXPECT_EQ (processor->volume, 12);
}

// A loader thread's reset and init wait for the message thread like any
// other thread's, and then run in the order made.
TEST_F (ProcessorTest, LoaderThreadResetAndInitAreHandedOn)
{
    setParameter ("AttAck1", 9.0f);
    markWrites();

    std::thread loader ([this]
    {
        processor->parameterChanged ("ResetButton", 1.0f);
        processor->parameterChanged ("InitButton", 1.0f);
    });
    loader.join();

    EXPECT_TRUE (newWrites().empty());
    EXPECT_EQ (parameterValue ("AttAck1"), 9.0f);

    drainMessages();
    EXPECT_EQ (newWrites().size(), 48u + 1u);   // the resend, then the init's attack write
    EXPECT_EQ (parameterValue ("AttAck1"), 1.0f);
}

// On the audio thread the reset's pause and the state replacement wait for
// the message thread; a parameter the host changes after the hand-over keeps
// its value.
TEST_F (ProcessorTest, AudioThreadHandsResetAndInitOn)
{
    setParameter ("AttAck1", 9.0f);
    markWrites();

    onAudioThread (*processor, [this]
    {
        processor->parameterChanged ("ResetButton", 1.0f);
        processor->parameterChanged ("ResetButton", 0.0f);
        setParameter ("InitButton", 1.0f);
        setParameter ("SidVol", 4.0f);
    });

    EXPECT_EQ (newWrites(), (std::vector<RegWrite> { { 24, 0x04 } }));   // the volume alone
    EXPECT_EQ (parameterValue ("AttAck1"), 9.0f);

    pumpMessages (50);

    EXPECT_GE (newWrites().size(), 48u);
    EXPECT_EQ (parameterValue ("AttAck1"), 1.0f);
    EXPECT_EQ (parameterValue ("InitButton"), 0.0f);
    EXPECT_EQ (parameterValue ("SidVol"), 4.0f);
    EXPECT_EQ (processor->volume, 4);
}

// A state load after an init or a program change made on an audio thread
// supersedes it, also for the values it loads that equal those already set.
TEST_F (ProcessorTest, LaterStateLoadSupersedesAnEarlierInitOrProgram)
{
    const auto block = stateBlock (R"(<TAVIK><PARAM id="AttAck1" value="5"/></TAVIK>)");
    setParameter ("AttAck1", 5.0f);

    const std::function<void()> earlierChanges[] =
    {
        [this] { setParameter ("InitButton", 1.0f); },
        [this] { processor->setCurrentProgram (2); },
    };

    for (const auto& earlier : earlierChanges)
    {
        onAudioThread (*processor, earlier);
        processor->setStateInformation (block.getData(), (int) block.getSize());
        pumpMessages (50);
        EXPECT_EQ (parameterValue ("AttAck1"), 5.0f);
        EXPECT_EQ (processor->attack[0], 5);
    }

    EXPECT_EQ (processor->getCurrentProgram(), 2);
}

// A host's "InitButton" and a note-on in one block, the note-off later: the
// note releases and its gate closes.
TEST_F (ProcessorTest, NoteAfterAudioThreadInitReleases)
{
    onAudioThread (*processor, [this]
    {
        setParameter ("InitButton", 1.0f);
        playBlock (*processor, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    });
    pumpMessages (50);
    onAudioThread (*processor, [this] { playBlock (*processor, juce::MidiMessage::noteOff (1, 60)); });

    for (int voice = 0; voice < TavikAudioProcessor::numVoices; ++voice)
    {
        EXPECT_FALSE (processor->gateState[voice]) << voice;
        EXPECT_EQ (device().getShadow()[(size_t) voice].controlBits & 1, 0) << voice;
    }
}

//==============================================================================
// Whole-state changes that race, and what waits for the message thread.

// A busy wait of some length, to shift one thread against another.
void spin (int turns)
{
    for (volatile int i = 0; i < turns; ++i) {}
}

// A thread that plays blocks and loads states in turn, as offline renderers,
// validators and batch tools do: each state call has landed when it returns,
// on that thread, and a save right after holds it.
struct StateCallCase
{
    const char* name;
    std::function<void (TavikAudioProcessor&)> call;
    float attackAfter;
};

std::ostream& operator<< (std::ostream& os, const StateCallCase& c)   { return os << c.name; }

class StateCallOnAThreadThatPlays : public ProcessorTest, public ::testing::WithParamInterface<StateCallCase> {};

TEST_P (StateCallOnAThreadThatPlays, LandsBeforeItReturns)
{
    setParameter ("AttAck1", 9.0f);
    float attackRightAfter = -1.0f, savedRightAfter = -1.0f;
    int copyRightAfter = -1;

    std::thread script ([&]
    {
        for (int block = 0; block < 5; ++block)
            playBlock (*processor, juce::MidiMessage::noteOn (1, 60 + block, (juce::uint8) 100));

        GetParam().call (*processor);
        attackRightAfter = parameterValue ("AttAck1");
        savedRightAfter = savedValues (*processor)["AttAck1"];
        {
            const juce::ScopedLock sl (processor->engineLock);
            copyRightAfter = processor->attack[0];
        }
        playBlock (*processor, juce::MidiMessage::noteOff (1, 60));
    });
    script.join();

    const auto expected = GetParam().attackAfter;
    EXPECT_EQ (attackRightAfter, expected);
    EXPECT_EQ (savedRightAfter, expected);
    EXPECT_EQ (copyRightAfter, (int) expected);
}

INSTANTIATE_TEST_SUITE_P (Processor, StateCallOnAThreadThatPlays, ::testing::Values (
    StateCallCase { "load", [] (TavikAudioProcessor& p)
                    {
                        const auto block = stateBlock (R"(<TAVIK><PARAM id="AttAck1" value="13"/></TAVIK>)");
                        p.setStateInformation (block.getData(), (int) block.getSize());
                    }, 13.0f },
    StateCallCase { "program", [] (TavikAudioProcessor& p) { p.setCurrentProgram (1); }, 1.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// A host's thread sets "InitButton", changes a parameter and saves before the
// message thread has run anything: the save holds the init and the change
// after it, so loading it later brings both back.
TEST_F (ProcessorTest, SaveHoldsAWaitingInitAndWhatChangedAfterIt)
{
    for (const bool onHostThread : { false, true })
    {
        SCOPED_TRACE (onHostThread ? "host's thread" : "message thread");
        setParameter ("AttAck1", 9.0f);
        setParameter ("TuNe", 30.0f);
        setParameter ("SeMi1", 0.0f);
        drainMessages();

        juce::MemoryBlock saved;
        auto initChangeAndSave = [&]
        {
            setParameter ("InitButton", 1.0f);
            setParameter ("SeMi1", 5.0f);
            processor->getStateInformation (saved);
        };

        if (onHostThread)
            std::thread (initChangeAndSave).join();
        else
            initChangeAndSave();

        TavikAudioProcessor reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        auto& reopenedSemitone = *reopened.apvts.getParameter ("SeMi1");

        EXPECT_EQ (reopened.attack[0], 1);
        EXPECT_EQ (reopened.tune, 0.0f);
        EXPECT_EQ (reopened.semitone[0], 5);
        EXPECT_EQ (reopenedSemitone.convertFrom0to1 (reopenedSemitone.getValue()), 5.0f);

        drainMessages();   // the init has run already: nothing changes now
        EXPECT_EQ (parameterValue ("AttAck1"), 1.0f);
        EXPECT_EQ (parameterValue ("SeMi1"), 5.0f);
        EXPECT_EQ (parameterValue ("InitButton"), 0.0f);
    }
}

// A controller sets no parameter, so it keeps none from a waiting init: the
// init restores the parameter, and the engine and the chip follow it, also
// when the parameter held its default all along and so does not change.
struct ControllerBeforeInitCase
{
    const char* name;
    float cutoffBefore;
};

std::ostream& operator<< (std::ostream& os, const ControllerBeforeInitCase& c)   { return os << c.name; }

class ControllerBeforeAWaitingInit : public ProcessorTest,
                                     public ::testing::WithParamInterface<ControllerBeforeInitCase> {};

TEST_P (ControllerBeforeAWaitingInit, LeavesTheInitToTheParameter)
{
    setParameter ("FilterFreq", GetParam().cutoffBefore);
    setParameter ("InitButton", 1.0f);
    onAudioThread (*processor, [this] { playBlock (*processor, juce::MidiMessage::controllerEvent (1, 74, 64)); });
    drainMessages();

    EXPECT_EQ (parameterValue ("FilterFreq"), 0.0f);
    EXPECT_EQ (savedValues (*processor)["FilterFreq"], 0.0f);
    EXPECT_EQ (processor->filterCutoff, 0);
    EXPECT_EQ (device().getShadow()[0].cutoffHi << 3 | device().getShadow()[0].cutoffLo, 0);
}

INSTANTIATE_TEST_SUITE_P (Processor, ControllerBeforeAWaitingInit, ::testing::Values (
    ControllerBeforeInitCase { "parameterAwayFromItsDefault", 1000.0f },
    ControllerBeforeInitCase { "parameterAtItsDefault",       0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// Listens to one parameter and runs `action` once, on the message thread,
// inside the notification that the init's replacement sends for it.
struct DuringTheInit : juce::AudioProcessorValueTreeState::Listener
{
    DuringTheInit (TavikAudioProcessor& p, const char* id, std::function<void()> a)
        : processor (p), parameterID (id), action (std::move (a))
    {
        processor.apvts.addParameterListener (parameterID, this);
    }

    void parameterChanged (const juce::String&, float) override
    {
        if (! std::exchange (done, true) && juce::MessageManager::existsAndIsCurrentThread())
            action();
    }

    TavikAudioProcessor& processor;
    const char* parameterID;
    std::function<void()> action;
    bool done = false;
};

// A host's thread changes parameters while the init's replacement is under
// way on the message thread: each change made after the init keeps its
// value, in the parameter, the engine, the chip and the save alike. The
// replacement reaches "AttAck1" before the two the host sets.
TEST_F (ProcessorTest, ChangeDuringTheInitsReplacementKeepsItsValue)
{
    setParameter ("AttAck1", 9.0f);
    setParameter ("ReLease3", 11.0f);
    setParameter ("InitButton", 1.0f);

    DuringTheInit during (*processor, "AttAck1", [this]
    {
        std::thread host ([this]
        {
            setParameter ("ReLease3", 3.0f);
            setParameter ("TuNe", 50.0f);
        });
        host.join();
    });

    drainMessages();
    processor->apvts.removeParameterListener ("AttAck1", &during);

    const auto saved = savedValues (*processor);
    EXPECT_EQ (parameterValue ("AttAck1"), 1.0f);
    EXPECT_EQ (parameterValue ("ReLease3"), 3.0f);
    EXPECT_EQ (parameterValue ("TuNe"), 50.0f);
    EXPECT_EQ (saved.at ("ReLease3"), 3.0f);
    EXPECT_EQ (saved.at ("TuNe"), 50.0f);

    const juce::ScopedLock sl (processor->engineLock);
    EXPECT_EQ (processor->release[2], 3);
    EXPECT_EQ (processor->tune, 50.0f);
    EXPECT_EQ (device().getShadow()[2].releaseNibble, 3);
}

// A host's thread deletes the processor while the message thread runs a
// waiting init: the destructor goes no further than stopping the hand-over
// until the init is over. Its next step, the chip's reset, would reach the
// driver's record, so a ready device shows whether it went on.
TEST_F (ProcessorTest, DestructorWaitsForAHandOverInProgress)
{
    processor.reset();
    HardSIDStandin_Restore();
    processor = std::make_unique<TavikAudioProcessor>();

    setParameter ("AttAck1", 9.0f);
    setParameter ("InitButton", 1.0f);

    std::atomic<bool> insideTheInit { false };

    auto chipWasReset = []
    {
        std::vector<HardSIDStandinEvent> events (65536);
        events.resize (HardSIDStandin_GetEvents (events.data(), events.size(), 1));
        return std::any_of (events.begin(), events.end(), [] (auto& e) { return e.kind == HardSIDStandinReset; });
    };

    DuringTheInit during (*processor, "AttAck1", [&]
    {
        HardSIDStandin_ClearRecord();
        insideTheInit = true;

        // The destructor gets a second to reset the chip: it must not.
        const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + 1000.0;
        bool reset = false;

        while (! reset && juce::Time::getMillisecondCounterHiRes() < giveUpAt)
        {
            reset = chipWasReset();
            juce::Thread::sleep (1);
        }

        // Checked here: a destructor that went on leaves the init to run
        // on a processor that is being freed.
        EXPECT_FALSE (reset) << "the destructor went on while the init ran";
    });

    std::thread host ([&, doomed = processor.release()]
    {
        while (! insideTheInit)
            std::this_thread::yield();

        delete doomed;
    });

    ASSERT_TRUE (eventually ([&] { return insideTheInit.load(); }));
    host.join();
    drainMessages();   // frees the hand-over

    EXPECT_TRUE (chipWasReset()) << "the destructor reset the chip once the init was over";
}

// An audio thread changes the program and then loads a state while the
// message thread runs what waits: the load always stands, whole.
TEST_F (ProcessorTest, AudioThreadsLoadOutlivesItsEarlierProgramChange)
{
    int lost = 0;

    for (int round = 0; round < 300; ++round)
    {
        const auto attack = (float) (2 + round % 13);
        const auto volume = (float) (round % 15);
        const auto block = stateBlock ("<TAVIK><PARAM id=\"AttAck1\" value=\"" + juce::String (attack) + "\"/>"
                                       "<PARAM id=\"SidVol\" value=\"" + juce::String (volume) + "\"/></TAVIK>");
        std::atomic<bool> done { false };

        std::thread audio ([&]
        {
            playBlock (*processor, {});
            processor->setCurrentProgram (round % 3);
            spin ((round % 30) * 200);
            processor->setStateInformation (block.getData(), (int) block.getSize());
            done = true;
        });

        while (! done)
            drainMessages();

        audio.join();
        drainMessages();

        if (parameterValue ("AttAck1") != attack || parameterValue ("SidVol") != volume
              || processor->attack[0] != (int) attack || processor->volume != (int) volume)
            ++lost;
    }

    EXPECT_EQ (lost, 0);
}

// The editor's init on the message thread while a host's loader thread loads
// a state of 68 values away from their defaults: afterwards the parameters
// hold one or the other whole, never some of each.
TEST_F (ProcessorTest, InitDuringALoaderThreadsLoadNeverMixes)
{
    juce::String xml ("<TAVIK>");
    std::vector<std::pair<const char*, float>> loaded;

    for (const auto& row : parameterTable)
    {
        if (juce::String (row.id) == "InitButton" || juce::String (row.id) == "ResetButton")
            continue;

        const auto value = row.defaultValue == row.end ? row.start : row.end;
        loaded.emplace_back (row.id, value);
        xml << "<PARAM id=\"" << row.id << "\" value=\"" << value << "\"/>";
    }

    ASSERT_EQ (loaded.size(), 68u);
    const auto block = stateBlock (xml + "</TAVIK>");
    int mixed = 0;

    for (int round = 0; round < 600; ++round)
    {
        processor->setCurrentProgram (0);
        std::atomic<bool> done { false };

        std::thread loader ([&]
        {
            processor->setStateInformation (block.getData(), (int) block.getSize());
            done = true;
        });

        spin ((round % 60) * 20000);
        setParameter ("InitButton", parameterValue ("InitButton") == 0.0f ? 1.0f : 0.0f);   // always a change

        while (! done)
            drainMessages();

        loader.join();
        drainMessages();

        const auto atLoaded = std::count_if (loaded.begin(), loaded.end(),
                                             [this] (const auto& p) { return parameterValue (p.first) == p.second; });

        if (atLoaded != 0 && atLoaded != (long) loaded.size())
            ++mixed;
    }

    EXPECT_EQ (mixed, 0);
}

} // namespace
