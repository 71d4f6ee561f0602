// The built plug-ins as a host sees them. JUCE's own hosting loads the VST3
// bundle and the VST2 library from the build tree into this process; the
// plug-ins bind the same stand-in driver library as this test, so the writes
// they send to the chip show in the driver's record. None of the plug-in's
// code is linked in here: the test knows it only through the built files.
#include "StandinDriver.h"
#include "MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace
{
const juce::File vst3Binary { TAVIK_VST3_BINARY };    // inside the bundle: Contents/<arch>/
const juce::File vst3Bundle = vst3Binary.getParentDirectory().getParentDirectory().getParentDirectory();
const juce::File vst2Library { TAVIK_VST2_BINARY };
const juce::File standaloneProgram { TAVIK_STANDALONE_BINARY };

constexpr int numSynthParameters = 70;
constexpr int numMidiControllerParameters = 16 * 130;

// A VST3 host's ID for a parameter: 31-bit hash of the parameter's ID string.
juce::String vst3HostId (const char* parameterId)
{
    juce::uint32 hash = 0;

    for (auto* c = parameterId; *c != 0; ++c)
        hash = hash * 31 + (juce::uint8) *c;

    return juce::String ((juce::int64) (hash & 0x7fffffff));
}

//==============================================================================
// The plug-in's write thread sends to the driver asynchronously, and parameter
// values reach the saved state on the message thread: the checks wait for
// them (eventually, in MessagePump.h).
bool driverRecordShows (const std::function<bool (const std::vector<HardSIDStandinEvent>&)>& shows)
{
    return eventually ([&] { return shows (driverEvents()); });
}

bool hasWrite (const std::vector<HardSIDStandinEvent>& events, int reg, const std::function<bool (int)>& valueMatches)
{
    return std::any_of (events.begin(), events.end(), [&] (const HardSIDStandinEvent& e)
    {
        return e.kind == HardSIDStandinWrite && e.reg == reg && valueMatches (e.value);
    });
}

// The value last written to a register; -1 when none was.
int lastWrite (const std::vector<HardSIDStandinEvent>& events, int reg)
{
    const auto e = std::find_if (events.rbegin(), events.rend(), [reg] (const HardSIDStandinEvent& event)
    {
        return event.kind == HardSIDStandinWrite && event.reg == reg;
    });

    return e == events.rend() ? -1 : e->value;
}

// The frequency word last written to voice 1 (registers 0 and 1).
int voice1FrequencyWord (const std::vector<HardSIDStandinEvent>& events)
{
    const auto lo = lastWrite (events, 0), hi = lastWrite (events, 1);
    return lo < 0 || hi < 0 ? -1 : (hi << 8) | lo;
}

//==============================================================================
class HostedPlugin : public StandinDriverTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::File& file)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, file.getFullPathName());

        if (types.size() != 1)
        {
            ADD_FAILURE() << "expected one plug-in in " << file.getFullPathName() << ", found " << types.size();
            return {};
        }

        description = *types[0];
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, 44100.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Lets the processor's start-up writes reach the driver, then empties the
    // record: the last of them turns on the pulse waveform of voice 3.
    void settleAndClearRecord()
    {
        EXPECT_TRUE (driverRecordShows ([] (auto& events) { return hasWrite (events, 18, [] (int v) { return v == 0x40; }); }));
        HardSIDStandin_ClearRecord();
    }

    static void play (juce::AudioPluginInstance& plugin, const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        plugin.processBlock (audio, midi);
    }

    // A note-on for A4 shows at the driver as voice 1's frequency word for
    // 440 Hz (on the chip's 985248 Hz clock) and its gate bit.
    void expectNoteReachesTheDriver (juce::AudioPluginInstance& plugin)
    {
        settleAndClearRecord();
        plugin.prepareToPlay (44100.0, 512);
        play (plugin, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100));

        EXPECT_TRUE (driverRecordShows ([] (auto& events) { return hasWrite (events, 4, [] (int v) { return (v & 1) != 0; }); }))
            << "no gate write for voice 1";

        const auto expectedWord = 440.0 * 16777216.0 / 985248.4375;
        EXPECT_NEAR (voice1FrequencyWord (driverEvents()), expectedWord, 2.0);
        plugin.releaseResources();
    }

    // A held A4, then all sound off or all notes off: voice 1's control
    // register goes from the pulse waveform with the gate (0x41) to the
    // pulse waveform alone (0x40). Each message comes in a block of its own.
    void expectReleasingControllersReachTheDriver (juce::AudioPluginInstance& plugin)
    {
        settleAndClearRecord();
        plugin.prepareToPlay (44100.0, 512);

        for (int controller : { 120, 123 })
        {
            SCOPED_TRACE ("controller " + std::to_string (controller));
            play (plugin, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100));
            EXPECT_TRUE (driverRecordShows ([] (auto& events) { return lastWrite (events, 4) == 0x41; }));

            play (plugin, juce::MidiMessage::controllerEvent (1, controller, 0));
            EXPECT_TRUE (driverRecordShows ([] (auto& events) { return lastWrite (events, 4) == 0x40; }));
        }

        plugin.releaseResources();
    }

    static void playBypassed (juce::AudioPluginInstance& plugin, const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        plugin.processBlockBypassed (audio, midi);
    }

    // Plays these, then a marker, and waits until the marker's write reaches
    // the driver: every write queued before it has been sent by then. The
    // marker is controller 71 at 127, twice, so that its resonance write
    // comes last also where a controller's first message is undone.
    static void playAndWaitForTheChip (juce::AudioPluginInstance& plugin, std::initializer_list<juce::MidiMessage> messages)
    {
        for (const auto& m : messages)
            play (plugin, m);

        for (int i = 0; i < 2; ++i)
            play (plugin, juce::MidiMessage::controllerEvent (1, 71, 127));

        EXPECT_TRUE (driverRecordShows ([] (auto& events) { return (lastWrite (events, 23) >> 4) == 15; }));
    }

    // One controller 7 at 0 on a new instance, the first message it gets:
    // the chip's volume goes to 0 and is not put back to 15. (Played through
    // JUCE's own VST3 host, a controller's first message never showed the
    // fault, so only the VST2 plug-in is played here.)
    void expectTheFirstControllerSticks (juce::AudioPluginInstance& plugin)
    {
        settleAndClearRecord();
        plugin.prepareToPlay (44100.0, 512);
        playAndWaitForTheChip (plugin, { juce::MidiMessage::controllerEvent (1, 7, 0) });

        EXPECT_EQ (lastWrite (driverEvents(), 24) & 0x0F, 0);
        plugin.releaseResources();
    }

    // Starts playing with A4 held: voice 1's control register shows the
    // pulse waveform with the gate (0x41) at the driver.
    void holdA4 (juce::AudioPluginInstance& plugin)
    {
        settleAndClearRecord();
        plugin.prepareToPlay (44100.0, 512);
        play (plugin, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100));
        EXPECT_TRUE (driverRecordShows ([] (auto& events) { return lastWrite (events, 4) == 0x41; }));
    }

    // A held A4; the host bypasses the plug-in, and the key's note-off comes
    // in a bypassed block: the gate closes there. Back from the bypass,
    // another key's press and release leave it closed, as no forgotten A4
    // sounds again.
    void expectABypassReleasesTheHeldNote (juce::AudioPluginInstance& plugin)
    {
        holdA4 (plugin);

        playBypassed (plugin, juce::MidiMessage::noteOff (1, 69));
        EXPECT_TRUE (driverRecordShows ([] (auto& events) { return lastWrite (events, 4) == 0x40; }));

        playAndWaitForTheChip (plugin, { juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), juce::MidiMessage::noteOff (1, 72) });
        EXPECT_EQ (lastWrite (driverEvents(), 4), 0x40);
        plugin.releaseResources();
    }

    // A held A4, then its note-off with a velocity byte above 127: the note
    // ends all the same, and voice 1's gate closes (0x40).
    void expectANoteOffWithABadVelocityEndsItsNote (juce::AudioPluginInstance& plugin)
    {
        holdA4 (plugin);

        playAndWaitForTheChip (plugin, { juce::MidiMessage (0x80, 69, 0x80) });
        EXPECT_EQ (lastWrite (driverEvents(), 4), 0x40);
        plugin.releaseResources();
    }

    // The state of one setting survives a save, a change and a restore.
    static void expectStateRoundTrip (juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& volume)
    {
        juce::MemoryBlock before, saved;
        plugin.getStateInformation (before);

        volume.setValueNotifyingHost (5.0f / 15.0f);
        EXPECT_TRUE (eventually ([&] { plugin.getStateInformation (saved); return saved != before; }))
            << "the saved state never took the new value";

        volume.setValueNotifyingHost (12.0f / 15.0f);
        plugin.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (eventually ([&] { return std::abs (volume.getValue() * 15.0f - 5.0f) < 0.01f; }))
            << "restored " << volume.getValue() * 15.0f;
    }

    static void expectThreePrograms (juce::AudioPluginInstance& plugin)
    {
        ASSERT_EQ (plugin.getNumPrograms(), 3);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (plugin.getProgramName (i), "init " + juce::String (i + 1));
    }

    juce::PluginDescription description;
};

//==============================================================================
// The three files are built without JUCE's plug-in hosting, which only this
// test uses: none carries the type names of JUCE's VST3 and VST2 host formats.
TEST (Deliverables, CarryNoPluginHost)
{
    for (const auto& file : { standaloneProgram, vst3Binary, vst2Library })
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        const std::string_view contents ((const char*) bytes.getData(), bytes.getSize());

        for (const std::string_view typeName : { "N4juce16VST3PluginFormatE", "N4juce15VSTPluginFormatE" })
            EXPECT_EQ (contents.find (typeName), std::string_view::npos) << file.getFileName() << " carries " << typeName;
    }
}

//==============================================================================
// VST3

// What a VST3 host reads from the factory before it builds anything.
TEST (Vst3Factory, DescribesTheProductAndItsClasses)
{
    auto* module = dlopen (vst3Binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << dlerror();

    auto moduleEntry = (bool (*) (void*)) dlsym (module, "ModuleEntry");
    auto moduleExit = (bool (*)()) dlsym (module, "ModuleExit");
    auto getFactory = (Steinberg::IPluginFactory* (*)()) dlsym (module, "GetPluginFactory");
    ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);
    EXPECT_TRUE (moduleEntry (module));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, TAVIK_EXPECTED_VENDOR);
    EXPECT_STREQ (factoryInfo.url, TAVIK_EXPECTED_WEBSITE);
    EXPECT_STREQ (factoryInfo.email, TAVIK_EXPECTED_EMAIL);
    EXPECT_EQ (factoryInfo.flags, Steinberg::PFactoryInfo::kUnicode);

    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2_iid, (void**) &factory2), Steinberg::kResultOk);

    struct ExpectedClass { const char* category; const char* id; };
    const ExpectedClass expected[] { { "Audio Module Class", "VSTTav2tavik-pim" },
                                     { "Component Controller Class", "VSETav2tavik-pim" } };

    // JUCE 7 lists no compatibility class.
    ASSERT_EQ (factory2->countClasses(), 2);

    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        SCOPED_TRACE (info.category);
        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_EQ (std::string ((const char*) info.cid, sizeof (info.cid)), expected[i].id);
        EXPECT_STREQ (info.name, "TAVIK-Pim");
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);
        EXPECT_EQ (info.classFlags, 2u);    // simple mode supported
        EXPECT_STREQ (info.subCategories, "Instrument|Synth");
        EXPECT_STREQ (info.vendor, TAVIK_EXPECTED_VENDOR);
        EXPECT_STREQ (info.version, "0.9.7");
    }

    factory2->release();
    factory->release();
    EXPECT_TRUE (moduleExit());
    dlclose (module);
}

class Vst3Plugin : public HostedPlugin
{
protected:
    void SetUp() override
    {
        HostedPlugin::SetUp();
        plugin = load (format, vst3Bundle);
        ASSERT_NE (plugin, nullptr);
    }

    void TearDown() override
    {
        plugin.reset();
        HostedPlugin::TearDown();
    }

    juce::AudioProcessorParameter* findByHostId (const juce::String& id) const
    {
        for (auto* p : plugin->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (hosted->getParameterID() == id)
                    return p;

        return nullptr;
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (Vst3Plugin, IdentityAndBuses)
{
    EXPECT_EQ (description.name, "TAVIK-Pim");
    EXPECT_EQ (description.manufacturerName, TAVIK_EXPECTED_VENDOR);
    EXPECT_EQ (description.version, "0.9.7");
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ (plugin->getName(), "TAVIK-Pim");
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
}

// The 70 parameters, then the bypass and program parameters the wrapper adds,
// then the MIDI-CC parameters through which controllers reach the processor.
TEST_F (Vst3Plugin, OffersItsParametersWithHashedHostIds)
{
    const auto& parameters = plugin->getParameters();
    EXPECT_EQ (parameters.size(), numSynthParameters + 2 + numMidiControllerParameters);

    auto* volume = findByHostId (vst3HostId ("SidVol"));
    ASSERT_NE (volume, nullptr);
    EXPECT_EQ (volume->getName (64), "SIDVolume");
    EXPECT_EQ (volume->getParameterIndex(), 0);

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getBypassParameter()->getName (64), "Bypass");

    int programParameters = 0, midiControllerParameters = 0;

    for (auto* p : parameters)
    {
        const auto name = p->getName (64);
        programParameters += name == "Program" ? 1 : 0;
        midiControllerParameters += name.startsWith ("MIDI CC ") ? 1 : 0;
    }

    EXPECT_EQ (programParameters, 1);
    EXPECT_EQ (midiControllerParameters, numMidiControllerParameters);
    EXPECT_NE (findByHostId (vst3HostId ("TuNe")), nullptr);
}

TEST_F (Vst3Plugin, HasThreeProgramsAndRestoresItsState)
{
    expectThreePrograms (*plugin);

    auto* volume = findByHostId (vst3HostId ("SidVol"));
    ASSERT_NE (volume, nullptr);
    expectStateRoundTrip (*plugin, *volume);
}

TEST_F (Vst3Plugin, NoteOnReachesTheDriver)
{
    expectNoteReachesTheDriver (*plugin);
}

// Controller 7 on channel 1 arrives at the plug-in as a change of its
// "MIDI CC 0|7" parameter, which the wrapper turns back into the controller:
// at value 0 the chip's volume nibble goes to 0.
TEST_F (Vst3Plugin, ControllerReachesTheChipThroughTheMidiCcParameters)
{
    settleAndClearRecord();
    plugin->prepareToPlay (44100.0, 512);
    play (*plugin, juce::MidiMessage::controllerEvent (1, 7, 0));

    EXPECT_TRUE (driverRecordShows ([] (auto& events) { return hasWrite (events, 24, [] (int v) { return (v & 0x0F) == 0; }); }));
    plugin->releaseResources();
}

// All sound off and all notes off come through the MIDI-CC parameters too.
TEST_F (Vst3Plugin, ReleasingControllersCloseTheGate)
{
    expectReleasingControllersReachTheDriver (*plugin);
}

TEST_F (Vst3Plugin, BypassReleasesTheHeldNote)
{
    expectABypassReleasesTheHeldNote (*plugin);
}

//==============================================================================
// VST2

class Vst2Plugin : public HostedPlugin
{
protected:
    void SetUp() override
    {
        HostedPlugin::SetUp();
        plugin = load (format, vst2Library);
        ASSERT_NE (plugin, nullptr);

        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
            AEffect* effect = nullptr;
        } visitor;

        plugin->getExtensions (visitor);
        effect = visitor.effect;
        ASSERT_NE (effect, nullptr);
    }

    void TearDown() override
    {
        plugin.reset();
        HostedPlugin::TearDown();
    }

    VstIntPtr dispatch (VstInt32 opcode, void* ptr = nullptr) const
    {
        return effect->dispatcher (effect, opcode, 0, 0, ptr, 0.0f);
    }

    std::string dispatchForString (VstInt32 opcode) const
    {
        char text[256] {};
        dispatch (opcode, text);
        return text;
    }

    juce::VSTPluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    AEffect* effect = nullptr;
};

TEST_F (Vst2Plugin, EffectDescriptor)
{
    EXPECT_EQ (effect->magic, kEffectMagic);
    EXPECT_EQ (effect->uniqueID, 0x54617632);   // 'Tav2'
    EXPECT_EQ (effect->numParams, numSynthParameters);
    EXPECT_EQ (effect->numPrograms, 3);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth);
    EXPECT_EQ (effect->flags, 0x131);
    EXPECT_EQ (effect->version, 0x907);

    EXPECT_EQ (description.name, "TAVIK-Pim");              // a VST2 host here lists the plug-in by its file name
    EXPECT_EQ (description.descriptiveName, "TAVIK-Pim");   // the effect name
    EXPECT_EQ (description.manufacturerName, TAVIK_EXPECTED_VENDOR);
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (plugin->getParameters().size(), numSynthParameters);
}

TEST_F (Vst2Plugin, DispatcherAnswers)
{
    EXPECT_EQ (dispatchForString (effGetEffectName), "TAVIK-Pim");
    EXPECT_EQ (dispatchForString (effGetProductString), "TAVIK-Pim");
    EXPECT_EQ (dispatchForString (effGetVendorString), TAVIK_EXPECTED_VENDOR);
    EXPECT_EQ (dispatch (effGetVendorVersion), 970);
    EXPECT_EQ (dispatch (effGetVstVersion), kVstVersion);
    EXPECT_EQ (dispatch (effGetPlugCategory), kPlugCategSynth);

    const std::pair<const char*, VstIntPtr> canDo[] {
        { "receiveVstEvents", 1 }, { "receiveVstMidiEvent", 1 }, { "receiveVstMidiEvents", 1 },
        { "sendVstEvents", -1 },   { "sendVstMidiEvent", -1 },   { "sendVstMidiEvents", -1 },
    };

    for (auto [question, answer] : canDo)
        EXPECT_EQ (dispatch (effCanDo, (void*) question), answer) << question;
}

TEST_F (Vst2Plugin, HasThreeProgramsAndRestoresItsState)
{
    expectThreePrograms (*plugin);

    auto* volume = plugin->getParameters()[0];
    EXPECT_EQ (volume->getName (64), "SIDVolume");
    expectStateRoundTrip (*plugin, *volume);
}

// A DAW reopening a project calls from its own loader thread: first the
// program, then the saved chunk. As in a DAW, the host's own thread drives
// the plug-in's message loop: with the editor made, the plug-in's events run
// when the host calls effEditIdle. The loaded settings stand after that.
TEST_F (Vst2Plugin, ProgramThenChunkFromTheHostsThreadKeepTheChunk)
{
    constexpr int sidVol = 0, attack1 = 2;
    effect->setParameter (effect, sidVol, 12.0f / 15.0f);
    effect->setParameter (effect, attack1, 5.0f / 15.0f);

    void* chunkData = nullptr;
    const auto chunkSize = effect->dispatcher (effect, effGetChunk, 0, 0, &chunkData, 0.0f);
    ASSERT_GT (chunkSize, 0);
    juce::MemoryBlock chunk (chunkData, (size_t) chunkSize);

    effect->setParameter (effect, sidVol, 1.0f);
    effect->setParameter (effect, attack1, 1.0f / 15.0f);

    void* editorRect = nullptr;
    dispatch (effEditGetRect, &editorRect);   // makes the editor: this thread now runs the plug-in's events

    std::thread loader ([&]
    {
        effect->dispatcher (effect, effSetProgram, 0, 0, nullptr, 0.0f);
        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.getSize(), chunk.getData(), 0.0f);
    });
    loader.join();
    dispatch (effEditIdle);

    EXPECT_FLOAT_EQ (effect->getParameter (effect, sidVol) * 15.0f, 12.0f);
    EXPECT_FLOAT_EQ (effect->getParameter (effect, attack1) * 15.0f, 5.0f);
    dispatch (effEditClose);
}

// A script drives the plug-in from one thread, as offline renderers do: it
// plays blocks, loads a chunk and reads the parameters back at once. The
// chunk has landed when the call returns.
TEST_F (Vst2Plugin, ChunkLoadedBetweenBlocksStandsWhenTheCallReturns)
{
    constexpr int attack1 = 2, tune = 69;
    effect->setParameter (effect, attack1, 13.0f / 15.0f);
    effect->setParameter (effect, tune, 0.75f);   // 50 cents

    void* chunkData = nullptr;
    const auto chunkSize = effect->dispatcher (effect, effGetChunk, 0, 0, &chunkData, 0.0f);
    ASSERT_GT (chunkSize, 0);
    const juce::MemoryBlock chunk (chunkData, (size_t) chunkSize);

    effect->setParameter (effect, attack1, 1.0f / 15.0f);
    effect->setParameter (effect, tune, 0.5f);

    float attackRightAfter = -1.0f, tuneRightAfter = -1.0f;

    std::thread script ([&]
    {
        plugin->prepareToPlay (44100.0, 512);

        for (int block = 0; block < 5; ++block)
            play (*plugin, juce::MidiMessage::noteOn (1, 60 + block, (juce::uint8) 100));

        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.getSize(), const_cast<void*> (chunk.getData()), 0.0f);
        attackRightAfter = effect->getParameter (effect, attack1) * 15.0f;
        tuneRightAfter = effect->getParameter (effect, tune);
        plugin->releaseResources();
    });
    script.join();

    EXPECT_FLOAT_EQ (attackRightAfter, 13.0f);
    EXPECT_FLOAT_EQ (tuneRightAfter, 0.75f);
}

// The note travels as a VstMidiEvent through effProcessEvents.
TEST_F (Vst2Plugin, NoteOnReachesTheDriver)
{
    expectNoteReachesTheDriver (*plugin);
}

TEST_F (Vst2Plugin, ReleasingControllersCloseTheGate)
{
    expectReleasingControllersReachTheDriver (*plugin);
}

TEST_F (Vst2Plugin, FirstControllerSticks)
{
    expectTheFirstControllerSticks (*plugin);
}

TEST_F (Vst2Plugin, BypassReleasesTheHeldNote)
{
    expectABypassReleasesTheHeldNote (*plugin);
}

// The note-off travels as a VstMidiEvent with its bytes as they came.
TEST_F (Vst2Plugin, NoteOffWithABadVelocityByteEndsItsNote)
{
    expectANoteOffWithABadVelocityEndsItsNote (*plugin);
}

// A host that reports VST version 0 gets no effect, and no processor is built.
TEST (Vst2Entry, HostReportingVersionZeroGetsNoEffect)
{
    HardSIDStandin_Restore();
    auto* library = dlopen (vst2Library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();

    using Entry = AEffect* (*) (audioMasterCallback);
    auto entry = (Entry) dlsym (library, "VSTPluginMain");
    ASSERT_NE (entry, nullptr);

    static int versionQuestions = 0;
    auto host = [] (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) -> VstIntPtr
    {
        versionQuestions += opcode == audioMasterVersion ? 1 : 0;
        return 0;
    };

    EXPECT_EQ (entry (host), nullptr);
    EXPECT_EQ (versionQuestions, 1);
    EXPECT_TRUE (driverEvents().empty());
    dlclose (library);
}
} // namespace
