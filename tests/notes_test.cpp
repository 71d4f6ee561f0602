/*
 * Drives the synth engine through the fixture's run(), which takes MIDI and parameter steps and
 * returns the chip register writes they cause. The tests check those writes along with the
 * processor's note lists, gate and trigger flags, volume and frequencies. Parameterised suites
 * keep tables of cases, and each row applies its setup steps before recording, so only the writes
 * of its own steps are compared. The Writes helpers at the top build expected sequences by
 * concatenation, so order matters. Later suites check that every way a host can interrupt a held
 * note leaves every gate closed, including moves made from a parameter listener mid-note.
 */
#include "EngineFixture.h"
#include "MessagePump.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace
{
using NoteFixture = EngineTest;

// A note on one voice: tune's frequency writes come first, then the gate opening. Every expected
// sequence below depends on this order.
Writes play (int voice, int note) { return tune (voice, note) + gate (voice, true); }
// All three voices in the order 1, 2, 3, each tuned and then gated, which is how mono mode writes
// a note.
Writes playAll (int note)         { return play (1, note) + play (2, note) + play (3, note); }
// Retuning without touching any gate. Legato and last-step modes write this when the sounding note
// changes while a key is held.
Writes tuneAll (int note)         { return tune (1, note) + tune (2, note) + tune (3, note); }
// Gate writes alone. openAll is what a note above the chip's range leaves, as in
// Note106IsTheHighestWritten and the note-127 rows.
Writes openAll()                  { return gate (1, true) + gate (2, true) + gate (3, true); }
// What a mono release writes: each voice's gate closed, in order 1, 2, 3.
Writes closeAll()                 { return gate (1, false) + gate (2, false) + gate (3, false); }

// Test cases print as their names.
template <typename Case>
auto operator<< (std::ostream& os, const Case& c) -> decltype ((void) c.name, os)
{
    return os << c.name;
}

// Wraps any MidiMessage as a Step, for messages that the on/off/cc helpers don't build.
Step raw (juce::MidiMessage m) { return { std::move (m) }; }

// Two-byte buffers used only by the cutShortMessagesIgnored row. That row expects them to cause no
// writes and leave every list and flag empty.
const juce::uint8 cutShortNoteOn[] = { 0x90, 60 }, cutShortController[] = { 0xB0, 7 };
// Payload for the sysex message in the otherMessages rows. It only has to be a message that is not
// a note.
const juce::uint8 sysExData[] = { 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05 };

//==============================================================================
// MIDI sequences and what they leave: register writes in order, the note
// lists, the gate and trigger flags (bit 0 is voice 1) and the activity flag.

struct NoteCase
{
    // Also the gtest case name, so it must be unique within its instantiation and made of letters,
    // digits and underscores.
    const char* name;
    // Run and discarded before recording, so parameter steps here never appear in writes.
    std::vector<Step> setup;                    // applied before the writes are recorded
    std::vector<Step> steps;
    // The exact register writes caused by steps, in order.
    Writes writes;
    std::vector<int> held;                      // heldNotes' note numbers, oldest first
    std::vector<std::pair<int, int>> voices;    // voiceNotes: { voice, note }, oldest first
    // Bit i is set when voice i+1's flag is set, so 7 means all three voices. Most poly rows
    // expect 0 here and carry their voices in triggered instead.
    int gates;                                  // gateState
    int triggered;                              // voiceTriggered
    bool activity;                              // midiActivity
    // At the default -1 the test skips currentNote. A row sets it to check the sounding note's
    // number and velocity.
    std::pair<int, int> current { -1, -1 };     // currentNote { number, velocity }, when checked
};

class NoteSequences : public NoteFixture, public ::testing::WithParamInterface<NoteCase> {};

TEST_P (NoteSequences, LeaveTheseWritesListsAndFlags)
{
    const auto& c = GetParam();
    // The setup's writes are thrown away, so c.writes has to cover only c.steps.
    run (c.setup);

    EXPECT_EQ (run (c.steps), c.writes);

    // Collected in heldNotes' own order, so the comparison checks order as well as content.
    std::vector<int> held;
    for (const auto& m : processor->heldNotes)
        held.push_back (m.getNoteNumber());
    EXPECT_EQ (held, c.held);

    std::vector<std::pair<int, int>> voices;
    // Same for voiceNotes, keeping each entry's voice number with its note number.
    for (const auto& e : processor->voiceNotes)
        voices.push_back ({ e.voice, e.note.getNoteNumber() });
    EXPECT_EQ (voices, c.voices);

    // Pack the three per-voice flags into bitmasks, voice 1 in bit 0, so they compare with a
    // case's gates and triggered fields.
    int gates = 0, triggered = 0;
    for (int i = 0; i < 3; ++i)
    {
        gates |= processor->gateState[i] ? 1 << i : 0;
        triggered |= processor->voiceTriggered[i].load() ? 1 << i : 0;
    }
    EXPECT_EQ (gates, c.gates);
    EXPECT_EQ (triggered, c.triggered);
    EXPECT_EQ (processor->midiActivity.load(), c.activity);

    // Only rows that set current check currentNote; a negative first skips the check.
    if (c.current.first >= 0)
    {
        EXPECT_EQ (processor->currentNote.getNoteNumber(), c.current.first);
        EXPECT_EQ (processor->currentNote.getVelocity(), c.current.second);
    }
}

// Shared setups. From the lastNote rows: LegatoMode 1 retunes on a press and regates on a release
// without closing, while LegatoMode 2 only ever retunes.
const std::vector<Step> legato { set ("LegatoMode", 1) }, lastStep { set ("LegatoMode", 2) };
// NotePriorityMode 1 sounds the highest held key and 2 the lowest. With no setup, the last pressed
// key sounds.
const std::vector<Step> highNote { set ("NotePriorityMode", 1) }, lowNote { set ("NotePriorityMode", 2) };
// ModeButton 1 switches to poly mode, which gives each note its own voice.
const std::vector<Step> poly { set ("ModeButton", 1) };

// Worked trace for lastNoteRetrigger. on 60 plays all voices. on 64 closes the gates and plays 64.
// off 64 closes them again and replays 60, which is still held. In voiceSwitchedOffMidNote,
// switching voice 2 off while 60 sounds still closes all three gates on release, and the next note
// uses voices 1 and 3 only. In tuningHeardFromNextNote, OcTave1 and TuNe changes made while 60
// sounds write nothing. The next note picks them up, so voice 1 plays 62 + 12 = 74.
INSTANTIATE_TEST_SUITE_P (Mono, NoteSequences, ::testing::Values (
    NoteCase { "pressOpensEveryVoice",    {},       { on (60) },                     playAll (60),                         { 60 }, {}, 7, 7, true },
    NoteCase { "pressReleaseRetrigger",   {},       { on (60), off (60) },           playAll (60) + closeAll(),            {}, {}, 0, 0, false, { 60, 100 } },
    NoteCase { "pressReleaseLegato",      legato,   { on (60), off (60) },           playAll (60) + closeAll(),            {}, {}, 0, 0, false, { 60, 100 } },
    NoteCase { "pressReleaseLastStep",    lastStep, { on (60), off (60) },           playAll (60) + closeAll(),            {}, {}, 0, 0, false, { 60, 100 } },
    NoteCase { "lastNoteRetrigger",       {},       { on (60), on (64), off (64) },
               playAll (60) + closeAll() + playAll (64) + closeAll() + playAll (60),                                  { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "lastNoteLegato",          legato,   { on (60), on (64), off (64) },
               playAll (60) + tuneAll (64) + playAll (60),                                                           { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "lastNoteLastStep",        lastStep, { on (60), on (64), off (64) },
               playAll (60) + tuneAll (64) + tuneAll (60),                                                           { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "highNoteRecordsLower",    highNote, { on (60), on (55) },            playAll (60),                         { 60, 55 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "highNoteWalk",            highNote, { on (60), on (55), on (72), off (55), off (72), off (60) },
               playAll (60) + closeAll() + playAll (72) + closeAll() + playAll (72) + closeAll() + playAll (60) + closeAll(),
                                                                                                                     {}, {}, 0, 0, false, { 60, 100 } },
    NoteCase { "lowNoteWalk",             lowNote,  { on (60), on (72), on (55), off (72) },
               playAll (60) + closeAll() + playAll (55) + closeAll() + playAll (55),                                 { 60, 55 }, {}, 7, 7, true, { 55, 100 } },
    NoteCase { "highNoteLegato",          { set ("NotePriorityMode", 1), set ("LegatoMode", 1) },
               { on (60), on (55), on (72), off (55), off (72) },
               playAll (60) + tuneAll (72) + playAll (72) + playAll (60),                                            { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "highNoteLastStep",        { set ("NotePriorityMode", 1), set ("LegatoMode", 2) },
               { on (60), on (55), on (72), off (55), off (72) },
               playAll (60) + tuneAll (72) + tuneAll (72) + tuneAll (60),                                            { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "lowNoteLegato",           { set ("NotePriorityMode", 2), set ("LegatoMode", 1) },
               { on (60), on (72), on (55), off (72), off (55) },
               playAll (60) + tuneAll (55) + playAll (55) + playAll (60),                                            { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "lowNoteLastStep",         { set ("NotePriorityMode", 2), set ("LegatoMode", 2) },
               { on (60), on (72), on (55), off (72), off (55) },
               playAll (60) + tuneAll (55) + tuneAll (55) + tuneAll (60),                                            { 60 }, {}, 7, 7, true, { 60, 100 } },
    NoteCase { "lowNoteEqualTopNotes",    lowNote,  { on (127, 90), on (127, 50) },
               openAll() + closeAll() + openAll(),                                                                   { 127, 127 }, {}, 7, 7, true, { 127, 90 } },
    NoteCase { "highNoteEqualBottomNotes", highNote, { on (0, 90), on (0, 50) },
               playAll (0) + closeAll() + playAll (0),                                                               { 0, 0 }, {}, 7, 7, true, { 0, 90 } },
    NoteCase { "keyHeldTwice",            {},       { on (60, 10), on (60, 20) },
               playAll (60) + closeAll() + playAll (60),                                                             { 60, 60 }, {}, 7, 7, true, { 60, 20 } },
    NoteCase { "keyHeldTwiceFirstRelease", {},      { on (60, 10), on (60, 20), off (60) },
               playAll (60) + closeAll() + playAll (60) + closeAll() + playAll (60),                                 { 60 }, {}, 7, 7, true, { 60, 20 } },
    NoteCase { "keyHeldTwiceBothReleased", {},      { on (60, 10), on (60, 20), off (60), off (60) },
               playAll (60) + closeAll() + playAll (60) + closeAll() + playAll (60) + closeAll(),                     {}, {}, 0, 0, false },
    NoteCase { "voiceSwitchedOffMidNote", {},       { on (60), set ("VoiCe2", 0), off (60), on (62), off (62) },
               playAll (60) + closeAll() + play (1, 62) + play (3, 62) + gate (1, false) + gate (3, false),          {}, {}, 0, 0, false },
    NoteCase { "releaseOfUnheldKey",      {},       { on (60), off (61) },           playAll (60),                         { 60 }, {}, 7, 7, true },
    NoteCase { "velocityZeroReleases",    {},       { on (60), on (60, 0) },         playAll (60) + closeAll(),            {}, {}, 0, 0, false },
    NoteCase { "noteOffMessageReleases",  {},       { on (60), raw (juce::MidiMessage (0x80, 60, 64)) },
               playAll (60) + closeAll(),                                                                            {}, {}, 0, 0, false },
    NoteCase { "allNotesOffOnIgnoredChannel", { set ("MidiChannel", 5) }, { on (60, 100, 5), cc (123, 0, 6) },
               playAll (60),                                                                                         { 60 }, {}, 7, 7, true },
    NoteCase { "otherMessagesIgnored",    {},
               { on (60), raw (juce::MidiMessage::aftertouchChange (1, 60, 50)), raw (juce::MidiMessage::programChange (1, 5)),
                 raw (juce::MidiMessage::channelPressureChange (1, 40)), raw (juce::MidiMessage::midiClock()),
                 raw (juce::MidiMessage::createSysExMessage (sysExData, (int) sizeof (sysExData))) },
               playAll (60),                                                                                         { 60 }, {}, 7, 7, true },
    NoteCase { "otherMessagesAlone",      {},
               { raw (juce::MidiMessage::aftertouchChange (1, 60, 50)), raw (juce::MidiMessage::programChange (1, 5)),
                 raw (juce::MidiMessage::channelPressureChange (1, 40)), raw (juce::MidiMessage::midiClock()),
                 raw (juce::MidiMessage::createSysExMessage (sysExData, (int) sizeof (sysExData))) },
               {},                                                                                                   {}, {}, 0, 0, false },
    NoteCase { "cutShortMessagesIgnored", {},
               { raw (juce::MidiMessage (cutShortNoteOn, 2)), raw (juce::MidiMessage (cutShortController, 2)) },
               {},                                                                                                   {}, {}, 0, 0, false },
    NoteCase { "channelFilter",           { set ("MidiChannel", 5) }, { on (60, 100, 6), on (62, 100, 5), off (62, 6) },
               playAll (62),                                                                                         { 62 }, {}, 7, 7, true },
    NoteCase { "everyChannel",            {},       { on (60, 100, 16), off (60, 3) }, playAll (60) + closeAll(),        {}, {}, 0, 0, false },
    NoteCase { "tuningHeardFromNextNote", {},       { on (60), set ("OcTave1", 1), set ("TuNe", 30), set ("TuNe", 0), on (62) },
               playAll (60) + closeAll() + play (1, 74) + play (2, 62) + play (3, 62),                               { 60, 62 }, {}, 7, 7, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// In poly mode a note takes a free voice. With none free, the oldest voice is closed and reused
// (fourthNoteTakesOldestVoice), but a freed voice is reused before stealing (freedVoiceIsReused).
// Releasing a repeated key frees only its oldest voice. In these rows a real release clears
// midiActivity even with notes still sounding, while releasing an unheld key leaves it set.
// Switching to poly mid-note writes closeAll and empties the lists, so the later off (64) writes
// nothing.
INSTANTIATE_TEST_SUITE_P (Poly, NoteSequences, ::testing::Values (
    NoteCase { "threeNotesTakeThreeVoices", poly,  { on (60), on (64), on (67) },
               play (1, 60) + play (2, 64) + play (3, 67),                                  {}, { { 1, 60 }, { 2, 64 }, { 3, 67 } }, 0, 7, true },
    NoteCase { "fourthNoteTakesOldestVoice", poly, { on (60), on (64), on (67), on (72) },
               play (1, 60) + play (2, 64) + play (3, 67) + gate (1, false) + play (1, 72), {}, { { 2, 64 }, { 3, 67 }, { 1, 72 } }, 0, 7, true },
    NoteCase { "freedVoiceIsReused",       poly,   { on (60), on (64), on (67), on (72), off (64), on (74) },
               play (1, 60) + play (2, 64) + play (3, 67) + gate (1, false) + play (1, 72) + gate (2, false) + play (2, 74),
                                                                                            {}, { { 3, 67 }, { 1, 72 }, { 2, 74 } }, 0, 7, true },
    NoteCase { "sameKeyOnTwoVoices",       poly,   { on (60), on (60), off (60) },
               play (1, 60) + play (2, 60) + gate (1, false),                               {}, { { 2, 60 } }, 0, 2, false },
    NoteCase { "releaseOfSilentKey",       poly,   { on (60), off (61) },  play (1, 60),    {}, { { 1, 60 } }, 0, 1, true },
    NoteCase { "releaseClearsActivity",    poly,   { on (60), on (64), off (60) },
               play (1, 60) + play (2, 64) + gate (1, false),                               {}, { { 2, 64 } }, 0, 2, false },
    NoteCase { "voiceSwitchesIgnored",     { set ("ModeButton", 1), set ("VoiCe1", 0), set ("VoiCe2", 0) }, { on (60), on (62) },
               play (1, 60) + play (2, 62),                                                 {}, { { 1, 60 }, { 2, 62 } }, 0, 3, true },
    NoteCase { "allNotesOffOnIgnoredChannel", { set ("ModeButton", 1), set ("MidiChannel", 5) }, { on (60, 100, 5), cc (123, 0, 6) },
               play (1, 60),                                                                {}, { { 1, 60 } }, 0, 1, true },
    NoteCase { "modeSwitchEmptiesLists",   {},     { on (60), on (64), set ("ModeButton", 1), off (64), on (67) },
               playAll (60) + closeAll() + playAll (64) + closeAll() + play (1, 67),        {}, { { 1, 67 } }, 7, 7, true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (NoteFixture, KeyboardShowsEveryChannelBeforeTheFilter)
{
    // Filter on channel 5, key on channel 6: no writes and no held note, yet keyboardState still
    // shows the key.
    setParameter ("MidiChannel", 5);

    EXPECT_TRUE (run ({ on (60, 100, 6) }).empty());
    EXPECT_TRUE (processor->keyboardState.isNoteOn (6, 60));
    EXPECT_TRUE (processor->heldNotes.isEmpty());
}

TEST_F (NoteFixture, AllNotesOffClearsTheKeyboardWithTheNotes)
{
    // Controller 123 must clear keyboardState too, not only the note lists.
    run ({ on (60), cc (123, 0) });

    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 60));
    EXPECT_TRUE (processor->heldNotes.isEmpty());
}

//==============================================================================
// All sound off (120) and all notes off (123) release every held key at once,
// in either mode: each gate closes with its voice's waveform, sync and ring
// bits kept, the lists empty and the lights go out.

class ReleasingControllers : public NoteFixture,
                             public ::testing::WithParamInterface<std::tuple<bool, int, int>> {};   // poly, controller, keys held

TEST_P (ReleasingControllers, ReleaseEveryHeldNote)
{
    // The tuple is poly, controller, keys held, in the same order releaseCaseName reads it.
    const auto [poly, controller, keys] = GetParam();
    // Waveform, sync and ring settings spread over different voices, so the comparison below
    // catches any bit a release drops.
    run ({ set ("ModeButton", poly ? 1.0f : 0.0f),
           set ("SaW1", 1), set ("SynC1", 1), set ("RingMod2", 1), set ("PulSe3", 0), set ("NoiSe3", 1) });
    // Taken before any key is pressed, so each voice's control bits hold the gate closed. After
    // the controller they must match exactly.
    const auto before = device().getShadow();

    std::vector<Step> steps;
    // Keys 60, 64 and 68, so three keys fill all three voices in poly mode.
    for (int k = 0; k < keys; ++k)
        steps.push_back (on (60 + 4 * k));

    steps.push_back (cc (controller, 0));
    run (steps);

    const auto after = device().getShadow();

    for (size_t v = 0; v < after.size(); ++v)
    {
        SCOPED_TRACE ("voice " + std::to_string (v + 1));
        EXPECT_EQ ((int) after[v].controlBits, (int) before[v].controlBits);   // gate closed, sync and ring kept
        EXPECT_EQ ((int) after[v].waveNibble, (int) before[v].waveNibble);
        EXPECT_FALSE (processor->voiceTriggered[v].load());
    }

    EXPECT_TRUE (processor->heldNotes.isEmpty());
    EXPECT_TRUE (processor->voiceNotes.isEmpty());
    EXPECT_FALSE (processor->midiActivity.load());
}

// Builds names such as polyController123Keys3 from the tuple.
std::string releaseCaseName (const ::testing::TestParamInfo<std::tuple<bool, int, int>>& info)
{
    const auto [poly, controller, keys] = info.param;
    return std::string (poly ? "poly" : "mono") + "Controller" + std::to_string (controller) + "Keys" + std::to_string (keys);
}

// 2 modes × 2 controllers × 2 key counts gives 8 cases.
INSTANTIATE_TEST_SUITE_P (Notes, ReleasingControllers,
                          ::testing::Combine (::testing::Bool(), ::testing::Values (120, 123), ::testing::Values (1, 3)),
                          releaseCaseName);

// A host that warms an instrument up sends one key's note-on in every block,
// about 800 of them, and then all notes off. The forgotten key must not come
// back when the next note is released.
TEST_F (NoteFixture, AllNotesOffForgetsAKeyPressedOverAndOver)
{
    // 800 copies of the same note-on step in a single run, with no note-off.
    run (std::vector<Step> (800, on (60)));
    run ({ cc (123, 0), on (64), off (64) });

    // Bit 0 of a voice's control bits is its gate; it must be clear on every voice.
    for (const auto& voice : device().getShadow())
        EXPECT_EQ (voice.controlBits & 1, 0);
}

TEST_F (NoteFixture, ForgottenKeysDropTheOldestHeldNote)
{
    // Note-ons without note-offs fill the held list up to its room; beyond
    // it the oldest entry gives way, so the list never grows on the audio thread.
    setParameter ("LegatoMode", 2);
    std::vector<Step> steps;

    // maxHeldNotes + 5 note-ons, wrapped at 128 so each is a valid note number. The first five (0
    // to 4) are pushed out, leaving 5 as the oldest. The newest is (maxHeldNotes + 4) % 128, which
    // the last check expects to be 4.
    for (int i = 0; i < TavikAudioProcessor::maxHeldNotes + 5; ++i)
        steps.push_back (on (i % 128));

    run (steps);

    ASSERT_EQ (processor->heldNotes.size(), TavikAudioProcessor::maxHeldNotes);
    EXPECT_EQ (processor->heldNotes.getFirst().getNoteNumber(), 5);
    EXPECT_EQ (processor->heldNotes.getLast().getNoteNumber(), 4);
}

//==============================================================================
// The control register through notes: a gate opening and closing keeps the
// voice's waveform nibble and its sync (0x02) and ring modulation (0x04) bits.
TEST_F (NoteFixture, GatesKeepWaveformSyncAndRing)
{
    // Each voice gets a different mix of waveform, sync and ring bits, so a gate write that loses
    // any of them shows up.
    run ({ set ("PulSe1", 0), set ("SaW1", 1), set ("SynC1", 1), set ("RingMod1", 1),   // sawtooth, sync, ring
           set ("TriA2", 1), set ("SynC2", 1),                                          // triangle and pulse, sync
           set ("PulSe3", 0), set ("NoiSe3", 1), set ("RingMod3", 1) });                // noise, ring

    // Registers 4, 11 and 18 are the voices' control registers, 7 apart. Each open value is the
    // waveform nibble plus sync 0x02, ring 0x04 and gate 0x01. For voice 1's sawtooth that gives
    // 0x20 + 0x04 + 0x02 + 0x01 = 0x27.
    const Writes open { { 4, 0x27 }, { 11, 0x53 }, { 18, 0x85 } };
    // The same values with gate bit 0x01 cleared.
    const Writes closed { { 4, 0x26 }, { 11, 0x52 }, { 18, 0x84 } };

    // Mono mode tunes and opens all three voices, then closes all three on release.
    EXPECT_EQ (run ({ on (60), off (60) }),
               tune (1, 60) + Writes { open[0] } + tune (2, 60) + Writes { open[1] } + tune (3, 60) + Writes { open[2] } + closed);

    // Poly mode puts 60 on voice 1 and 62 on voice 2. Releasing 60 then 62 closes voice 1 and then
    // voice 2, and voice 3 is never touched.
    run ({ set ("ModeButton", 1) });
    EXPECT_EQ (run ({ on (60), on (62), off (60), off (62) }),
               tune (1, 60) + Writes { open[0] } + tune (2, 62) + Writes ({ open[1], closed[0], closed[1] }));
}

//==============================================================================
// Frequencies

TEST_F (NoteFixture, Note69IsFrequencyWord7493)
{
    // Frequency word 0x1D45 = 29 × 256 + 69 = 7493, written low byte then high byte to registers 0
    // and 1 for voice 1, and to 7, 8 and 14, 15 for the other voices. Each voice's control
    // register then gets 0x41, which has gate bit 0x01 set.
    EXPECT_EQ (run ({ on (69) }), (Writes { { 0, 0x45 }, { 1, 0x1D }, { 4, 0x41 },
                                            { 7, 0x45 }, { 8, 0x1D }, { 11, 0x41 },
                                            { 14, 0x45 }, { 15, 0x1D }, { 18, 0x41 } }));
}

TEST_F (NoteFixture, Note106IsTheHighestWritten)
{
    // 3 voices × (2 frequency bytes + 1 control byte) gives 9 writes.
    EXPECT_EQ (run ({ on (106) }).size(), 9u);

    // From 107 on the chip cannot take the frequency: the gates still open.
    EXPECT_EQ (run ({ off (106), on (107) }), closeAll() + openAll());
}

struct FrequencyCase
{
    const char* name;
    std::vector<Step> setup;
    int note;
    // Expected voice 1 frequency after the setup and the row's note.
    double hz;   // voice 1's frequency
};

class NoteFrequencies : public NoteFixture, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P (NoteFrequencies, Voice1PlaysThisFrequency)
{
    const auto& c = GetParam();
    run (c.setup);

    const auto writes = run ({ on (c.note) });

    // Compared within 1e-7 Hz. The register bytes are then checked against frequency (1, c.hz).
    EXPECT_NEAR (processor->playFrequency[0], c.hz, 1e-7);
    // Only the first two writes, which are voice 1's frequency bytes.
    EXPECT_EQ (Writes (writes.begin(), writes.begin() + 2), frequency (1, c.hz));
}

// Worked values. centUp is 440 × 2^(100/1200) = 466.16. octaveDown4 is 440 / 2^4 = 27.5. SeMi1 at
// 12 and a bend of 8191 each double 440 to 880. TuNe +100 with CenT1 -100 cancel back to 440.
INSTANTIATE_TEST_SUITE_P (Notes, NoteFrequencies, ::testing::Values (
    FrequencyCase { "a440",              {},                                              69, 440.0 },
    FrequencyCase { "middleC",           {},                                              60, 261.6255653 },
    FrequencyCase { "octaveUp",          { set ("OcTave1", 1) },                          69, 880.0 },
    FrequencyCase { "octaveDown4",       { set ("OcTave1", -4) },                         69, 27.5 },
    FrequencyCase { "semitones",         { set ("SeMi1", 12) },                           69, 880.0 },
    FrequencyCase { "centUp",            { set ("CenT1", 100) },                          69, 466.1637615180899 },
    FrequencyCase { "tuneCancelsCent",   { set ("TuNe", 100), set ("CenT1", -100) },      69, 440.0 },
    FrequencyCase { "bentUp",            { set ("PitchBender", 8191) },                   69, 880.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Pitch bend

TEST (BendCurve, OctaveEitherWayAndRisingBetween)
{
    // A bend of zero must return the input exactly, and ±8191 must land exactly one octave up or
    // down.
    EXPECT_EQ (TavikAudioProcessor::bendFrequency (440.0, 0.0f), 440.0);
    EXPECT_DOUBLE_EQ (TavikAudioProcessor::bendFrequency (440.0, 8191.0f), 880.0);
    EXPECT_DOUBLE_EQ (TavikAudioProcessor::bendFrequency (440.0, -8191.0f), 220.0);

    // -8192 has no mirror at +8192, so it only has to fall below 220 while staying above zero.
    const auto lowest = TavikAudioProcessor::bendFrequency (440.0, -8192.0f);
    EXPECT_TRUE (lowest > 0.0 && lowest < 220.0);

    auto previous = lowest;
    // The curve must rise strictly at every step from -8191 to 8191, starting from the -8192
    // value.
    for (int p = -8191; p <= 8191; ++p)
    {
        const auto hz = TavikAudioProcessor::bendFrequency (440.0, (float) p);
        ASSERT_GT (hz, previous) << p;
        previous = hz;
    }
}

struct BendCase
{
    const char* name;
    std::vector<Step> setup;
    std::vector<Step> steps;
    Writes writes;
};

class PitchBender : public NoteFixture, public ::testing::WithParamInterface<BendCase> {};

TEST_P (PitchBender, WritesEveryEnabledVoiceAtOnce)
{
    const auto& c = GetParam();
    run (c.setup);
    // A bend writes only frequencies, one voice after another, with no gate writes.
    EXPECT_EQ (run (c.steps), c.writes);
}

// A mono voice that is switched off is skipped. A voice with BeNd2 off is rewritten at its unbent
// 440. Before any note every voice is written at 0 Hz. A note played while bent starts at the bent
// frequency. wheel (16383) gives the same 880 as PitchBender 8191, and voice 3, never played, is
// written at 0.
INSTANTIATE_TEST_SUITE_P (Notes, PitchBender, ::testing::Values (
    BendCase { "beforeTheFirstNote",  {},  { set ("PitchBender", 100) },
               frequency (1, 0.0) + frequency (2, 0.0) + frequency (3, 0.0) },
    BendCase { "heldNote",            {},  { on (69), set ("PitchBender", 8191), set ("PitchBender", -8191) },
               playAll (69) + frequency (1, 880) + frequency (2, 880) + frequency (3, 880)
                            + frequency (1, 220) + frequency (2, 220) + frequency (3, 220) },
    BendCase { "disabledVoiceSkipped", { set ("VoiCe2", 0) }, { on (69), set ("PitchBender", 8191) },
               play (1, 69) + play (3, 69) + frequency (1, 880) + frequency (3, 880) },
    BendCase { "unassignedVoiceUnbent", { set ("BeNd2", 0) }, { on (69), set ("PitchBender", 8191) },
               playAll (69) + frequency (1, 880) + frequency (2, 440) + frequency (3, 880) },
    BendCase { "monoNoteWhileBent",    { set ("PitchBender", -8191) }, { on (69) },
               frequency (1, 220) + gate (1, true) + frequency (2, 220) + gate (2, true) + frequency (3, 220) + gate (3, true) },
    BendCase { "polyNoteWhileBent",    { set ("ModeButton", 1), set ("PitchBender", 8191), set ("BeNd2", 0) }, { on (69), on (69) },
               frequency (1, 880) + gate (1, true) + frequency (2, 440) + gate (2, true) },
    // Poly mode plays a voice whatever its switch says, so the wheel bends it too.
    BendCase { "polyChordOnASwitchedOffVoice", { set ("ModeButton", 1), set ("VoiCe2", 0) }, { on (69), on (57), wheel (16383) },
               play (1, 69) + play (2, 57) + frequency (1, 880) + frequency (2, 440) + frequency (3, 0.0) }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Velocity to volume

struct VelocityCase
{
    // Volume is velocity × 15 / 127 rounded to nearest. For example 64 gives 7.56, which rounds to
    // 8; 5 gives 0.59, which rounds to 1; 4 gives 0.47, which rounds to 0.
    int velocity;
    int volume;
};

// Needed because VelocityCase has no name member for the template operator above.
std::ostream& operator<< (std::ostream& os, const VelocityCase& c) { return os << "velocity " << c.velocity; }

class VelocityToVolume : public NoteFixture, public ::testing::WithParamInterface<VelocityCase> {};

// Records parameter notifications a host would receive, as (index, normalised value) pairs.
// audioProcessorChanged must be overridden too, as JUCE declares it pure virtual.
struct HostRecorder : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> changes;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
};

TEST_P (VelocityToVolume, SetsTheVolumeBeforeTheNote)
{
    const auto& c = GetParam();
    // SidVol starts at 3, which no row's volume equals, so every row must write a volume.
    run ({ set ("VelVol", 1), set ("SidVol", 3) });

    HostRecorder host;
    // The recorder is attached only around the note, so the setup's parameter changes are not
    // counted.
    processor->addListener (&host);
    const auto writes = run ({ on (60, c.velocity) });
    processor->removeListener (&host);

    // The volume write comes before the note's frequency and gate writes.
    EXPECT_EQ (writes, volume (c.volume) + playAll (60));
    EXPECT_EQ (parameterValue ("SidVol"), (float) c.volume);
    EXPECT_EQ (processor->volume, c.volume);
    ASSERT_EQ (host.changes.size(), 1u);
    // The host sees index 0 at the volume divided by 15; volume 9, for example, is reported as
    // 0.6.
    EXPECT_EQ (host.changes[0].first, 0);
    EXPECT_FLOAT_EQ (host.changes[0].second, (float) c.volume / 15.0f);
}

INSTANTIATE_TEST_SUITE_P (Notes, VelocityToVolume, ::testing::Values (
    VelocityCase { 127, 15 }, VelocityCase { 72, 9 }, VelocityCase { 64, 8 }, VelocityCase { 5, 1 }, VelocityCase { 4, 0 }),
    [] (const auto& info) { return "velocity" + std::to_string (info.param.velocity); });

// Poly mode too: each note's volume is written before its frequency.
TEST_F (NoteFixture, VelocitySetsTheVolumeBeforeEachPolyNote)
{
    run ({ set ("VelVol", 1), set ("ModeButton", 1), set ("SidVol", 3) });

    // 60 at 127 gives volume 15; 64 at 64 gives 8 on voice 2. Releasing 60 frees voice 1, and 67
    // at velocity 5 gives volume 1 and takes voice 1.
    EXPECT_EQ (run ({ on (60, 127), on (64, 64), off (60), on (67, 5) }),
               volume (15) + play (1, 60) + volume (8) + play (2, 64) + gate (1, false) + volume (1) + play (1, 67));
}

TEST_F (NoteFixture, VelocityComesBackWithTheNotePlayedOnRelease)
{
    // The first note writes no volume because the volume already defaults to 15, as
    // VolumeLeftAloneWithoutVelocitySwitch shows.
    setParameter ("VelVol", 1);

    // 127 leaves the volume at 15; 5 takes it to 1, and 60 played again on
    // the release brings its 15 back.
    EXPECT_EQ (run ({ on (60, 127), on (64, 5), off (64) }),
               playAll (60) + closeAll() + volume (1) + playAll (64) + closeAll() + volume (15) + playAll (60));
}

// A velocity whose volume the parameter holds already sets nothing, and the
// host hears nothing (72 × 15/127 is 8.50, which is volume 9).
class VelocityAtTheHeldVolume : public NoteFixture, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P (VelocityAtTheHeldVolume, SetsNothing)
{
    const auto& c = GetParam();
    // SidVol is preset to the volume of the row's own velocity.
    run ({ set ("VelVol", 1), set ("SidVol", (float) c.volume) });

    HostRecorder host;
    processor->addListener (&host);
    const auto writes = run ({ on (60, c.velocity) });
    processor->removeListener (&host);

    // Only the note's writes: no volume write, and no notification to the host.
    EXPECT_EQ (writes, playAll (60));
    EXPECT_TRUE (host.changes.empty());
}

INSTANTIATE_TEST_SUITE_P (Notes, VelocityAtTheHeldVolume, ::testing::Values (
    VelocityCase { 72, 9 }, VelocityCase { 64, 8 }, VelocityCase { 127, 15 }),
    [] (const auto& info) { return "velocity" + std::to_string (info.param.velocity); });

TEST_F (NoteFixture, UnchangedVolumeIsNotWrittenAgain)
{
    setParameter ("VelVol", 1);

    // Both notes are at velocity 64, which gives 8, and only the first note writes it.
    EXPECT_EQ (run ({ on (60, 64), off (60), on (62, 64) }),
               volume (8) + playAll (60) + closeAll() + playAll (62));
}

// The velocity step runs with the engine lock free; a mode switch that gets
// in there (here from a volume listener) drops the note with the lists.
TEST_F (NoteFixture, ModeSwitchDuringTheVelocityStepDropsTheNote)
{
    // Switches ModeButton to poly from inside SidVol's change notification, while the note-on's
    // velocity step is still running.
    struct SwitchOnVolume : juce::AudioProcessorValueTreeState::Listener
    {
        explicit SwitchOnVolume (juce::RangedAudioParameter& m) : mode (m) {}
        void parameterChanged (const juce::String&, float) override { mode.setValueNotifyingHost (1.0f); }
        juce::RangedAudioParameter& mode;
    } switcher { parameter ("ModeButton") };

    setParameter ("VelVol", 1);
    processor->apvts.addParameterListener ("SidVol", &switcher);
    // Velocity 64 makes volume 8, which changes SidVol from its default and fires the switcher.
    const auto writes = run ({ on (60, 64) });
    processor->apvts.removeParameterListener ("SidVol", &switcher);

    // The volume and the switch's gate closing, in the framework's listener
    // order; no frequency and no gate opening.
    auto sorted = [] (Writes w)
    {
        // Sorted by register and then value, because the order of the volume write and the gate
        // writes depends on listener order.
        std::sort (w.begin(), w.end(), [] (auto& a, auto& b) { return std::tie (a.reg, a.value) < std::tie (b.reg, b.value); });
        return w;
    };

    // Volume 8 and the mode switch's closeAll only: no tuning and no gate opening for 60.
    EXPECT_EQ (sorted (writes), sorted (volume (8) + closeAll()));
    // The switch took effect, and both lists were emptied with the note.
    EXPECT_TRUE (processor->polyMode.load());
    EXPECT_TRUE (processor->heldNotes.isEmpty());
    EXPECT_TRUE (processor->voiceNotes.isEmpty());
}

TEST_F (NoteFixture, VolumeLeftAloneWithoutVelocitySwitch)
{
    // Without VelVol, velocity 5 writes no volume.
    EXPECT_EQ (run ({ on (60, 5) }), playAll (60));
    // SidVol keeps its default of 15.
    EXPECT_EQ (parameterValue ("SidVol"), 15.0f);
}

// A volume pedal (controller 7) moved the volume since the last note: the
// next note still plays at its velocity's volume, also when the parameter
// holds that volume already, and the host is told the parameter's value.
class VolumePedalThenNote : public NoteFixture, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P (VolumePedalThenNote, PlaysAtTheVelocitysVolume)
{
    const auto& c = GetParam();
    // Controller 7 at 0 drops processor->volume to 0 after a note at the row's velocity. For 127
    // that leaves SidVol already at 15.
    run ({ set ("VelVol", 1), on (60, c.velocity), off (60), cc (7, 0) });
    ASSERT_EQ (processor->volume, 0);

    HostRecorder host;
    processor->addListener (&host);
    const auto writes = run ({ on (62, c.velocity) });
    processor->removeListener (&host);

    EXPECT_EQ (writes, volume (c.volume) + playAll (62));
    EXPECT_EQ (processor->volume, c.volume);
    EXPECT_EQ (parameterValue ("SidVol"), (float) c.volume);
    ASSERT_FALSE (host.changes.empty());
    // Only the last notification is pinned down. It must carry the velocity's volume normalised,
    // so 12 is reported as 0.8.
    EXPECT_EQ (host.changes.back(), (std::pair<int, float> { 0, (float) c.volume / 15.0f }));
}

INSTANTIATE_TEST_SUITE_P (Notes, VolumePedalThenNote, ::testing::Values (VelocityCase { 100, 12 }, VelocityCase { 127, 15 }),
                          [] (const auto& info) { return "velocity" + std::to_string (info.param.velocity); });

//==============================================================================
// Once every key is up, every gate is closed and both lists are empty,
// whatever the host did while a key was held. Key 60 is held through the
// host's move and released where its note-off would come; then another key
// is pressed and released, which a forgotten entry for 60 would sound again
// or keep its voice open. The init's own work waits for the message thread,
// so the first look comes before it runs.

enum class HostMove { channelChange, noteOffWhileBypassed, suspend, init };

// Indexed by HostMove's value, so its order must follow the enum.
const char* const hostMoveNames[] { "ChannelChange", "NoteOffWhileBypassed", "Suspend", "Init" };

std::ostream& operator<< (std::ostream& os, HostMove m) { return os << hostMoveNames[(int) m]; }

// Every gate closed and both lists empty.
void expectSilence (TavikAudioProcessor& processor, const char* when)
{
    SCOPED_TRACE (when);
    // Reads the device's shadow copy of the registers, in which bit 0 of each control byte is the
    // gate.
    const auto shadow = processor.getHardSIDDevice()->getShadow();

    for (size_t v = 0; v < shadow.size(); ++v)
        EXPECT_EQ (shadow[v].controlBits & 1, 0) << "voice " << v + 1;

    EXPECT_TRUE (processor.heldNotes.isEmpty());
    EXPECT_TRUE (processor.voiceNotes.isEmpty());
}

class HeldKeyThroughAHostMove : public NoteFixture, public ::testing::WithParamInterface<std::tuple<HostMove, bool>> {};

TEST_P (HeldKeyThroughAHostMove, LeavesNoGateOpen)
{
    const auto [move, poly] = GetParam();
    // Key 60 is held on channel 1, in mono or poly mode as the row says.
    run ({ set ("ModeButton", poly ? 1.0f : 0.0f), on (60) });
    int channel = 1;

    switch (move)
    {
        case HostMove::channelChange:
            // With the filter on channel 2, the channel 1 note-off is dropped. The second key goes
            // out on channel 2 so that it gets through.
            run ({ set ("MidiChannel", 2), off (60) });   // filtered out now
            channel = 2;
            break;

        case HostMove::noteOffWhileBypassed:
        {
            // The note-off reaches the processor only through the bypassed block.
            juce::MidiBuffer midi;
            midi.addEvent (off (60).midi, 0);
            juce::AudioBuffer<float> audio (2, blockSize);
            processor->processBlockBypassed (audio, midi);
            break;
        }

        case HostMove::suspend:
            // Suspend and resume at 44100 Hz, as a host does.
            processor->releaseResources();
            processor->prepareToPlay (44100.0, blockSize);
            break;

        case HostMove::init:
            run ({ set ("InitButton", 1.0f), off (60) });
            break;
    }

    // Checked before drainMessages, so work deferred to the message thread can't be what closed
    // the gates.
    expectSilence (*processor, "key 60 up");
    // Runs pending message-thread work, such as init's, before the second key.
    drainMessages();

    // A leftover entry for 60 would reopen a gate on this key's release.
    run ({ on (64, 100, channel), off (64, channel) });
    expectSilence (*processor, "key 64 up");
}

std::string hostMoveCaseName (const ::testing::TestParamInfo<std::tuple<HostMove, bool>>& info)
{
    // Builds names such as monoSuspend or polyInit.
    return std::string (std::get<1> (info.param) ? "poly" : "mono") + hostMoveNames[(int) std::get<0> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (Notes, HeldKeyThroughAHostMove,
                          ::testing::Combine (::testing::Values (HostMove::channelChange, HostMove::noteOffWhileBypassed,
                                                                 HostMove::suspend, HostMove::init),
                                              ::testing::Bool()),
                          hostMoveCaseName);

//==============================================================================
// A release that comes while a note-on's velocity step has the engine lock
// free: here it runs from a listener on the volume, where another thread's
// suspend, init, channel change or mode switch could land. The note goes with
// the others and opens no gate, so once its key is up every gate is closed.
// The channel goes from every channel to channel 1, which still lets the key
// through; the mode goes over to the other one, or there and back, from the
// mode the row starts in.

enum class WindowMove { suspend, init, channelChange, modeSwitch, modeThereAndBack };

const char* const windowMoveNames[] { "Suspend", "Init", "ChannelChange", "ModeSwitch", "ModeThereAndBack" };

class ReleaseDuringTheVelocityStep : public NoteFixture, public ::testing::WithParamInterface<std::tuple<WindowMove, bool>> {};

TEST_P (ReleaseDuringTheVelocityStep, OpensNoGate)
{
    const auto [move, poly] = GetParam();
    run ({ set ("ModeButton", poly ? 1.0f : 0.0f), set ("VelVol", 1) });

    // Runs its stored action once, on the first SidVol change. std::exchange empties the action
    // before calling it, so changes the action makes itself don't run it again, and the assert
    // below can tell that it ran.
    struct ReleaseOnVolume : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override
        {
            if (auto r = std::exchange (release, nullptr))
                r();
        }

        std::function<void()> release;
    } listener;

    // otherMode is the mode the row does not start in; startMode is the mode it does.
    const auto otherMode = poly ? 0.0f : 1.0f, startMode = poly ? 1.0f : 0.0f;

    // move is copied into the capture under its own name, because C++17 lambdas cannot capture a
    // structured binding.
    listener.release = [&, move = move]
    {
        switch (move)
        {
            case WindowMove::suspend:          processor->releaseResources(); break;
            case WindowMove::init:             setParameter ("InitButton", 1.0f); break;
            case WindowMove::channelChange:    setParameter ("MidiChannel", 1.0f); break;
            case WindowMove::modeSwitch:       setParameter ("ModeButton", otherMode); break;
            // Two changes in a row, ending back in the mode the row started in.
            case WindowMove::modeThereAndBack: setParameter ("ModeButton", otherMode); setParameter ("ModeButton", startMode); break;
        }
    };

    processor->apvts.addParameterListener ("SidVol", &listener);
    // The default volume of 15 differs from 9, which is why SidVol changes and the listener fires
    // inside the note-on.
    run ({ on (60, 72) });   // volume 9: the velocity step sets the parameter
    processor->apvts.removeParameterListener ("SidVol", &listener);
    ASSERT_EQ (listener.release, nullptr) << "the release never ran";

    // Only modeSwitch leaves the mode changed; modeThereAndBack ends in the mode it started from.
    EXPECT_EQ (processor->polyMode.load(), move == WindowMove::modeSwitch ? ! poly : poly);
    // Silence while 60 is still down shows the note was dropped rather than played.
    expectSilence (*processor, "key 60 still down");

    run ({ off (60) });
    expectSilence (*processor, "key 60 up");
    drainMessages();

    // Same default channel as before; a forgotten 60 would sound again or hold a voice open here.
    run ({ on (64), off (64) });
    expectSilence (*processor, "key 64 up");
}

INSTANTIATE_TEST_SUITE_P (Notes, ReleaseDuringTheVelocityStep,
                          ::testing::Combine (::testing::Values (WindowMove::suspend, WindowMove::init, WindowMove::channelChange,
                                                                 WindowMove::modeSwitch, WindowMove::modeThereAndBack),
                                              ::testing::Bool()),
                          [] (const auto& info)
                          {
                              // Builds names such as polyModeThereAndBack.
                              return std::string (std::get<1> (info.param) ? "poly" : "mono")
                                   + windowMoveNames[(int) std::get<0> (info.param)];
                          });

//==============================================================================
// Every release closes every open gate, whatever the note lists hold, and
// writes nothing to a gate that is closed already. Here voice 2's gate was
// opened behind the lists' back; the move must close it and it alone.

enum class Release { allNotesOff, allSoundOff, bypass, suspend, channelChange, init };

const char* const releaseNames[] { "AllNotesOff", "AllSoundOff", "Bypass", "Suspend", "ChannelChange", "Init" };

class EveryRelease : public NoteFixture, public ::testing::WithParamInterface<std::tuple<Release, bool>> {};

TEST_P (EveryRelease, ClosesAGateNoListNames)
{
    const auto [release, poly] = GetParam();
    run ({ set ("ModeButton", poly ? 1.0f : 0.0f) });
    // Opens voice 2's gate directly on the device, so no list entry names it.
    device().gateOn (2);
    // Writes made before this point are left out of newWrites().
    markWrites();

    switch (release)
    {
        // The controller is sent as a block's MIDI.
        case Release::allNotesOff:   playBlock ({ cc (123, 0).midi }); break;
        case Release::allSoundOff:   playBlock ({ cc (120, 0).midi }); break;
        case Release::suspend:       processor->releaseResources(); break;
        case Release::channelChange: setParameter ("MidiChannel", 2.0f); break;
        // Only the part of init that runs at once; the test doesn't drain messages.
        case Release::init:          setParameter ("InitButton", 1.0f); break;   // its immediate part
        case Release::bypass:
        {
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> audio (2, blockSize);
            processor->processBlockBypassed (audio, midi);
            break;
        }
    }

    // Exactly one write, voice 2's gate closing. Voices 1 and 3 are already closed and get
    // nothing.
    EXPECT_EQ (newWrites(), gate (2, false));
    expectSilence (*processor, "after the release");
}

INSTANTIATE_TEST_SUITE_P (Notes, EveryRelease,
                          ::testing::Combine (::testing::Values (Release::allNotesOff, Release::allSoundOff, Release::bypass,
                                                                 Release::suspend, Release::channelChange, Release::init),
                                              ::testing::Bool()),
                          [] (const auto& info)
                          {
                              // Builds names such as monoAllNotesOff or polyBypass.
                              return std::string (std::get<1> (info.param) ? "poly" : "mono")
                                   + releaseNames[(int) std::get<0> (info.param)];
                          });

//==============================================================================
// A note-off's velocity is never used: one whose velocity byte is above 127
// still ends its note, in either mode.
TEST_F (NoteFixture, NoteOffWithABadVelocityByteEndsItsNote)
{
    // Both modes run in the same fixture, so the poly pass starts from the state the mono pass
    // left.
    for (bool poly : { false, true })
    {
        SCOPED_TRACE (poly ? "poly" : "mono");
        run ({ set ("ModeButton", poly ? 1.0f : 0.0f), on (60) });
        // A note-off status with 0x80 as its velocity byte, outside the 0–127 data range.
        run ({ raw (juce::MidiMessage (0x80, 60, 0x80)) });
        expectSilence (*processor, "key 60 up");
    }
}
} // namespace
