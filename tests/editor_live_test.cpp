/*
 * Runs the plugin editor without a window against a live processor and checks that its controls,
 * lights and timer follow the parameters and the device status. The fixture builds the editor,
 * stops its timer and leaves every tick to the test, which calls timerCallback through tick and
 * runs pump for the work the framework posts to the message loop. Changes also come from
 * short-lived host, loader and audio threads that are joined before any check. ChangeCounter
 * records which parameters report a change. Replacement global operators count the heap
 * allocations made while ticking. The last test opens and closes the editor many times while
 * worker threads play MIDI and automate parameters.
 */
#include "ProcessorFixture.h"
#include "MessagePump.h"
#include "TavikAudioProcessorEditor.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

//==============================================================================
// Heap allocations made on the current thread while counting is switched on.
// The replacement operators serve this executable only. The sanitizers bring
// their own, so their builds count nothing and skip those tests.
#if defined (__has_feature)
 #if __has_feature (thread_sanitizer) || __has_feature (address_sanitizer)
  #define TAVIK_SANITIZED 1
 #endif
#endif
#if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__)
 #define TAVIK_SANITIZED 1
#endif

namespace
{
#if TAVIK_SANITIZED
    // With a sanitizer the operators below are not replaced, so the counter would read zero
    // whatever the code did; this flag lets those tests skip instead of passing on nothing.
    constexpr bool countsAllocations = false;
#else
    constexpr bool countsAllocations = true;
#endif

    // Both counters are thread_local, so allocations made on the audio, host or message threads
    // never reach a count being taken on the test thread.
    thread_local bool countingAllocations = false;
    thread_local int allocationsCounted = 0;

    // Shared body of both replacement operator new forms. A request of zero bytes is raised to one
    // so each call still returns a distinct non-null pointer, and a failed malloc throws
    // std::bad_alloc, since operator new may not return null.
    [[maybe_unused]] void* allocate (std::size_t size)
    {
        if (countingAllocations)
            ++allocationsCounted;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    /** The number of allocations `work` makes on this thread. */
    template <typename Work>
    int allocationsDuring (Work&& work)
    {
        // The count is reset before counting starts, so each call reports only what work allocates
        // on this thread.
        allocationsCounted = 0;
        countingAllocations = true;
        work();
        countingAllocations = false;
        return allocationsCounted;
    }
}

#if ! TAVIK_SANITIZED
// Every plain new and delete in this executable goes through malloc and free here. The sized
// delete forms ignore the size and free the pointer as the plain forms do.
void* operator new (std::size_t size)                           { return allocate (size); }
void* operator new[] (std::size_t size)                         { return allocate (size); }
void operator delete (void* p) noexcept                         { std::free (p); }
void operator delete[] (void* p) noexcept                       { std::free (p); }
void operator delete (void* p, std::size_t) noexcept            { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept          { std::free (p); }
#endif

//==============================================================================
namespace
{
    /** Counts the parameter changes that reach the processor's listeners, per parameter. */
    struct ChangeCounter : public juce::AudioProcessorListener
    {
        // Registers on construction and unregisters in the destructor, so a counter declared
        // partway through a test counts only the changes made while it exists.
        explicit ChangeCounter (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
        ~ChangeCounter() override                                          { processor.removeListener (this); }

        // Called on whichever thread changes the parameter: the host thread in automate, the audio
        // thread in block processing, or the message thread. The atomic counters let the test
        // thread read those increments once the other threads are joined.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            ++changes[(size_t) index];
        }

        // Only per-parameter value changes are counted; general processor changes are ignored.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // Looks the ID up in parameterTable and reads the counter at that row's index, which is
        // the index the listener receives.
        int of (const char* parameterID) const  { return changes[(size_t) findParameterRow (parameterID)->index]; }

        int total() const
        {
            int sum = 0;

            for (auto& c : changes)
                sum += c;

            return sum;
        }

        juce::AudioProcessor& processor;
        // One zero-initialised counter per parameterTable row, indexed by the parameter index
        // passed to the listener.
        std::array<std::atomic<int>, parameterTable.size()> changes {};
    };
}

/*
    A processor (on a stand-in driver without a device, unless a test builds
    another) and its editor, built headlessly. The editor's own timer is
    stopped: tests run its ticks by calling timerCallback, and pump the
    message loop for whatever the framework delivers asynchronously.
*/
class LiveEditorTest : public ProcessorTest
{
protected:
    // The editor is destroyed before the base fixture tears down the processor it listens to.
    void TearDown() override
    {
        closeEditor();
        ProcessorTest::TearDown();
    }

    // createEditor returns the base editor type, and the cast relies on the processor building
    // this editor class. Stopping the timer at once leaves every tick to the test, so each check
    // follows a known number of timerCallback calls.
    TavikAudioProcessorEditor& openEditor()
    {
        editor.reset (static_cast<TavikAudioProcessorEditor*> (processor->createEditor()));
        editor->stopTimer();
        return *editor;
    }

    void closeEditor()          { editor.reset(); }

    // Runs the editor's periodic work synchronously, once per requested tick, as its timer would.
    void tick (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            editor->timerCallback();
    }

    // A fixed number of message-loop rounds. Every helper that hands work to the message loop
    // calls it before the caller checks anything.
    static void pump()          { pumpMessages (30); }

    template <typename ControlType = juce::Component>
    ControlType& control (const char* name)
    {
        // A name missing from ControlTable records a failure that names the control. Index 0 is
        // then used, so the lookup stays in range and the test goes on to its other checks.
        const int index = ControlTable::indexOf (name);
        EXPECT_GE (index, 0) << name;
        return editor->getControl<ControlType> (juce::jmax (0, index));
    }

    juce::Slider& slider (const char* name)     { return control<juce::Slider> (name); }
    juce::Button& button (const char* name)     { return control<juce::Button> (name); }

    // A light counts as lit when its button state is buttonDown; its toggle state plays no part.
    bool isLit (const char* light)              { return button (light).getState() == juce::Button::buttonDown; }

    /** A click as the user makes it, delivered through the message loop. */
    void click (const char* name)
    {
        // triggerClick goes through the message loop, so pump is what makes the click take effect
        // before the caller checks the parameter.
        button (name).triggerClick();
        pump();
    }

    /** Sets a parameter from a thread of the host's, as its automation does. */
    void automate (const char* parameterID, float value)
    {
        // The thread is joined at once, so the change runs off the message thread but never
        // alongside the test. pump then delivers whatever the change posted to the editor.
        std::thread host ([&] { setParameter (parameterID, value); });
        host.join();
        pump();
    }

    /** Plays one block holding these messages on a new audio thread. */
    void playOnAudioThread (const std::vector<juce::MidiMessage>& messages)
    {
        std::thread audio ([&]
        {
            // Two channels of 64 samples. The messages get consecutive sample positions 0, 1, 2
            // and so on, which keeps them in the given order within the block.
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            int position = 0;

            for (const auto& m : messages)
                midi.addEvent (m, position++);

            // Nothing is pumped here; callers pump after the join when they need the editor to
            // react.
            processor->processBlock (buffer, midi);
        });
        audio.join();
    }

    /** What the control bound by this attachment row shows, in the parameter's units. */
    double shownValue (const AttachmentTable::Row& row)
    {
        // Each kind is read in its parameter's units: a slider's value, a button's toggle as 1 or
        // 0, and a combo box's selected index, compared with the choice parameter's value. A kind
        // not listed yields -1, which matches no parameter value.
        switch (row.kind)
        {
            case AttachmentTable::Kind::slider:   return slider (row.control).getValue();
            case AttachmentTable::Kind::button:   return button (row.control).getToggleState() ? 1.0 : 0.0;
            case AttachmentTable::Kind::comboBox: return control<juce::ComboBox> (row.control).getSelectedItemIndex();
        }

        return -1;
    }

    // Exact equality: each control must hold its parameter's float value, widened to double, and
    // not a nearby value.
    void expectEveryControlShowsItsParameter()
    {
        for (const auto& row : AttachmentTable::rows)
            EXPECT_EQ (shownValue (row), parameterValue (row.parameterID)) << row.control;
    }

    // Parameter values indexed by each row's index, so two snapshots compare slot for slot with
    // ==.
    std::array<float, parameterTable.size()> allValues()
    {
        std::array<float, parameterTable.size()> values {};

        for (const auto& row : parameterTable)
            values[(size_t) row.index] = parameterValue (row.id);

        return values;
    }

    // Owned by the fixture. reset destroys the editor, and TearDown does this before the processor
    // goes.
    std::unique_ptr<TavikAudioProcessorEditor> editor;
};

//==============================================================================
TEST_F (LiveEditorTest, OpeningShowsTheStateAndChangesNoParameter)
{
    // Values away from the defaults, so the editor must read the current state rather than keep
    // its controls' initial values.
    setParameter ("MidiChannel", 10);
    setParameter ("LegatoMode", 2);
    setParameter ("VoiCe2", 0);
    setParameter ("PulsW2", 3000);
    setParameter ("FilterFreq", 700);
    setParameter ("PulSe1", 0);

    // The snapshot and the counter both come before the editor exists, so anything its
    // construction, first notices or first ticks report or change is caught.
    const auto before = allValues();
    ChangeCounter counter (*processor);

    openEditor();
    pump();   // the combo boxes' first-item notices arrive now
    tick (3);
    pump();

    EXPECT_EQ (counter.total(), 0);
    EXPECT_EQ (allValues(), before);

    // MidiChannel 10 must show the text "10" and LegatoMode 2 must show "Last Step", so the check
    // covers item text as well as the selected index.
    EXPECT_EQ (control<juce::ComboBox> ("midichannel").getText(), "10");
    EXPECT_EQ (control<juce::ComboBox> ("legatomode").getText(), "Last Step");
    EXPECT_FALSE (button ("voice2 toggle button").getToggleState());
    expectEveryControlShowsItsParameter();
}

// Every click, not every other one: the button is off again after each.
TEST_F (LiveEditorTest, InitButtonClickRestoresEveryDefault)
{
    openEditor();
    tick();

    for (int clickNumber = 1; clickNumber <= 2; ++clickNumber)
    {
        SCOPED_TRACE (clickNumber);

        // Values off the defaults across sliders, toggles, combo boxes and the pitch bend's
        // negative range, set again on each pass.
        for (auto [id, value] : { std::pair ("SidVol", 3.0f), std::pair ("AttAck2", 9.0f), std::pair ("MidiChannel", 5.0f),
                                  std::pair ("FilTerLP", 1.0f), std::pair ("TuNe", 40.0f), std::pair ("VoiCe3", 0.0f),
                                  std::pair ("LegatoMode", 1.0f), std::pair ("PitchBender", -500.0f) })
            setParameter (id, value);

        click ("init button");

        // Every parameter must equal its row's default, not only the ones moved above.
        for (const auto& row : parameterTable)
            EXPECT_EQ (parameterValue (row.id), row.defaultValue) << row.id;

        EXPECT_FALSE (button ("init button").getToggleState());
        expectEveryControlShowsItsParameter();
    }
}

//==============================================================================
struct FlipCase
{
    // The button's name in ControlTable, and the parameter its clicks toggle.
    const char* button;
    const char* parameterID;
};

// Gives googletest a readable name for the case in failure messages.
std::ostream& operator<< (std::ostream& os, const FlipCase& c)   { return os << c.button; }

class ClickFlips : public LiveEditorTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P (ClickFlips, ItsParameterOnEachClick)
{
    const auto c = GetParam();
    openEditor();
    tick();
    // Attached after the first tick, so only the clicks' changes are counted.
    ChangeCounter counter (*processor);

    // Starting from off, three clicks go on, off, on. Both the parameter and the button's toggle
    // must follow each click.
    for (float expected : { 1.0f, 0.0f, 1.0f })
    {
        click (c.button);
        EXPECT_EQ (parameterValue (c.parameterID), expected);
        EXPECT_EQ (button (c.button).getToggleState(), expected != 0.0f);
    }

    // One reported change per click, so three in all; a second report from the button's own update
    // would raise the count.
    EXPECT_EQ (counter.of (c.parameterID), 3);
}

// Cases are named by parameter ID, which is a valid test name, unlike the control names that
// contain spaces.
INSTANTIATE_TEST_SUITE_P (Editor, ClickFlips, ::testing::Values (FlipCase { "reset button", "ResetButton" },
                                                                 FlipCase { "mode button", "ModeButton" }),
                          [] (const auto& info) { return std::string (info.param.parameterID); });

//==============================================================================
// Which parameter each control of the panel drives: control name and
// parameter ID, in the panel's binding order.
struct Binding
{
    // The component name of the editor's child, matched exactly in ControlDrives.
    const char* control;
    const char* parameterID;
};

std::ostream& operator<< (std::ostream& os, const Binding& b)   { return os << b.control; }

// The control names must match the children's names character for character. Each entry becomes
// one ControlDrives case.
const Binding bindings[]
{
    { "sidvolume slider", "SidVol" },               { "Vel2Vol button", "VelVol" },
    { "attack1 slider", "AttAck1" },                { "attack2 slider", "AttAck2" },
    { "attack3 slider", "AttAck3" },                { "decay1 slider", "DeCay1" },
    { "decay2 slider", "DeCay2" },                  { "decay3 slider", "DeCay3" },
    { "sustain1 slider", "SuStain1" },              { "sustain2 slider", "SuStain2" },
    { "sustain3 slider", "SuStain3" },              { "release1 slider", "ReLease1" },
    { "release2 slider", "ReLease2" },              { "release3 slider", "ReLease3" },
    { "pulsew1 slider", "PulsW1" },                 { "pulsew2 slider", "PulsW2" },
    { "pulsew3 slider", "PulsW3" },                 { "voice1 toggle button", "VoiCe1" },
    { "voice2 toggle button", "VoiCe2" },           { "voice3 toggle button", "VoiCe3" },
    { "octave1 slider", "OcTave1" },                { "octave2 slider", "OcTave2" },
    { "octave3 slider", "OcTave3" },                { "semi1 slider", "SeMi1" },
    { "semi2 slider", "SeMi2" },                    { "semi3 slider", "SeMi3" },
    { "cent1 slider", "CenT1" },                    { "cent2 slider", "CenT2" },
    { "cent3 slider", "CenT3" },                    { "noise1 toggle button", "NoiSe1" },
    { "noise2 toggle button", "NoiSe2" },           { "noise3 toggle button", "NoiSe3" },
    { "pulse1 toggle button", "PulSe1" },           { "pulse2 toggle button", "PulSe2" },
    { "pulse3 toggle button", "PulSe3" },           { "saw1 toggle button", "SaW1" },
    { "saw2 toggle button", "SaW2" },               { "saw3 toggle button", "SaW3" },
    { "tria1 toggle button", "TriA1" },             { "tria2 toggle button", "TriA2" },
    { "tria3 toggle button", "TriA3" },             { "ringmod1 toggle button", "RingMod1" },
    { "ringmod2 toggle button", "RingMod2" },       { "ringmod3 toggle button", "RingMod3" },
    { "syn1 toggle button", "SynC1" },              { "sync2 toggle button", "SynC2" },
    { "sync3 toggle button", "SynC3" },             { "cutoff slider", "FilterFreq" },
    { "resonance slider", "ResoNance" },            { "scale toggle button", "FilterScale" },
    { "Filer1 toggle button", "FilTer1" },          { "Filter2 toggle button", "FilTer2" },
    { "Filter3 toggle button", "FilTer3" },         { "FilterIn toggle button", "FilTerIn" },
    { "lowpass toggle button", "FilTerLP" },        { "band pass toggle button", "FilTerBP" },
    { "high pass toggle button", "FilTerHP" },      { "3off toggle button", "FilTer3OFF" },
    { "legatomode", "LegatoMode" },                 { "noteprioritymode", "NotePriorityMode" },
    { "midichannel", "MidiChannel" },               { "reset button", "ResetButton" },
    { "init button", "InitButton" },                { "link button", "LinkButton" },
    { "pitchbend slider", "PitchBender" },          { "bend1 toggle button", "BeNd1" },
    { "bend2 toggle button", "BeNd2" },             { "bend3 toggle button", "BeNd3" },
    { "mode button", "ModeButton" },                { "tune slider", "TuNe" },
};

class ControlDrives : public LiveEditorTest, public ::testing::WithParamInterface<Binding> {};

// From the defaults, the control is moved as a user moves it: a slider to
// the other end of its range, a button clicked, a combo box's last item
// chosen. Its own parameter takes the value the control shows, and no other
// parameter is reported or changed.
TEST_P (ControlDrives, ItsOwnParameterAndNoOther)
{
    const auto b = GetParam();
    openEditor();

    // If several children share the name, the last one wins. No match stops the test at the ASSERT
    // below, before any cast is made.
    juce::Component* found = nullptr;

    for (auto* child : editor->getChildren())
        if (child->getName() == b.control)
            found = child;

    ASSERT_NE (found, nullptr);

    const auto& parameters = processor->getParameters();
    std::vector<float> before;

    // Snapshot taken by position in getParameters and later read by getParameterIndex; the two
    // agree only while each parameter's index equals its position.
    for (auto* p : parameters)
        before.push_back (p->getValue());

    ChangeCounter counter (*processor);
    // Exactly one cast is expected to succeed. A component of none of these kinds is not moved,
    // and the test then fails the report check.
    auto* knob = dynamic_cast<juce::Slider*> (found);
    auto* toggle = dynamic_cast<juce::Button*> (found);
    auto* box = dynamic_cast<juce::ComboBox*> (found);

    // A slider already at its maximum goes to its minimum, and any other slider goes to its
    // maximum, so the move always changes the value, even for a default at the top of the range.
    if (knob != nullptr)
        knob->setValue (knob->getValue() == knob->getMaximum() ? knob->getMinimum() : knob->getMaximum(),
                        juce::sendNotificationSync);
    else if (toggle != nullptr)
        toggle->triggerClick();   // delivered through the message loop, as a click is
    else if (box != nullptr)
        box->setSelectedItemIndex (box->getNumItems() - 1, juce::sendNotificationSync);

    pump();

    // Read after the pump, so any update the parameter posts back to the control is included.
    const double shown = knob != nullptr   ? knob->getValue()
                       : toggle != nullptr ? (toggle->getToggleState() ? 1.0 : 0.0)
                       : box != nullptr    ? box->getSelectedItemIndex()
                                           : -1.0;

    std::vector<juce::String> reported;

    for (auto* p : parameters)
    {
        // Counters and snapshots are both indexed by the parameter's index.
        const auto index = (size_t) p->getParameterIndex();
        // The static_cast treats every parameter of the processor as a RangedAudioParameter, to
        // reach its paramID.
        const auto& id = static_cast<juce::RangedAudioParameter*> (p)->paramID;

        if (counter.changes[index] > 0)
            reported.push_back (id);

        if (id != b.parameterID)
            EXPECT_EQ (p->getValue(), before[index]) << id;
    }

    // Exactly one parameter reported, and it must be the control's own.
    EXPECT_EQ (reported, std::vector<juce::String> { b.parameterID });
    // Compared with the value read back from the control, not the value requested, so the check
    // covers the binding's conversion whatever rounding the control applied.
    EXPECT_EQ (parameterValue (b.parameterID), shown);
}

INSTANTIATE_TEST_SUITE_P (Editor, ControlDrives, ::testing::ValuesIn (bindings),
                          [] (const auto& info) { return std::string (info.param.parameterID); });

//==============================================================================
// Block processing announces a controller's value to the parameter's
// listeners on the audio thread without setting the parameter (controller 73
// is AttAck1, parameter 2).
TEST_F (LiveEditorTest, ControllerAnnouncementMovesTheControlOnly)
{
    openEditor();
    tick();

    // The audio thread is joined before pumping, so the editor's handling of the announcement runs
    // inside pump.
    std::thread audio ([this] { processor->getParameters()[2]->sendValueChangedMessageToListeners (1.0f); });
    audio.join();
    pump();

    // The normalized 1.0 is the top of the range, which the slider shows as 15, while the
    // parameter keeps its value of 1.
    EXPECT_EQ (slider ("attack1 slider").getValue(), 15.0);
    EXPECT_EQ (parameterValue ("AttAck1"), 1.0f);
}

//==============================================================================
TEST_F (LiveEditorTest, OpeningInPolyModeForcesTheVoicesOnAndLocksThem)
{
    // Voice 2 starts off, so the first tick has a voice to force on; voices 1 and 3 are already
    // on.
    setParameter ("VoiCe2", 0);
    setParameter ("ModeButton", 1);
    openEditor();
    // Attached after construction and before the first tick, so it counts only what the tick does.
    ChangeCounter counter (*processor);

    const char* const locked[] { "legatomode", "noteprioritymode",
                                 "voice1 toggle button", "voice2 toggle button", "voice3 toggle button" };

    // The lock comes from the tick, not from construction.
    for (auto* name : locked)
        EXPECT_TRUE (control (name).isEnabled()) << name << " before the first tick";

    tick();

    for (auto* name : locked)
        EXPECT_FALSE (control (name).isEnabled()) << name;

    for (auto* name : { "voice1 toggle button", "voice2 toggle button", "voice3 toggle button" })
        EXPECT_TRUE (button (name).getToggleState()) << name;

    // The tick sets the parameter itself, not just the button, and the processor's voiceOn for
    // voice 2 follows it.
    EXPECT_EQ (parameterValue ("VoiCe2"), 1.0f);
    EXPECT_TRUE (processor->voiceOn[1]);
    // Only the voice that was off is reported; voices that were already on report nothing.
    EXPECT_EQ (counter.of ("VoiCe1"), 0);
    EXPECT_EQ (counter.of ("VoiCe2"), 1);
    EXPECT_EQ (counter.of ("VoiCe3"), 0);
}

TEST_F (LiveEditorTest, LeavingPolyModeUnlocksAndKeepsEveryValue)
{
    // Non-default values that poly mode must not overwrite, checked after it ends.
    setParameter ("LegatoMode", 1);
    setParameter ("NotePriorityMode", 2);
    setParameter ("VoiCe3", 0);
    setParameter ("ModeButton", 1);
    openEditor();
    tick();

    // A mode change made outside the editor is picked up on the next tick.
    setParameter ("ModeButton", 0);
    tick();

    for (auto* name : { "legatomode", "noteprioritymode", "voice1 toggle button", "voice2 toggle button", "voice3 toggle button" })
        EXPECT_TRUE (control (name).isEnabled()) << name;

    // VoiCe3 was turned on by poly mode and stays on after leaving it.
    for (auto* id : { "VoiCe1", "VoiCe2", "VoiCe3" })
        EXPECT_EQ (parameterValue (id), 1.0f) << id;

    EXPECT_EQ (parameterValue ("LegatoMode"), 1.0f);
    EXPECT_EQ (parameterValue ("NotePriorityMode"), 2.0f);
}

TEST_F (LiveEditorTest, InPolyModeTheHostMayTurnAVoiceOff)
{
    setParameter ("ModeButton", 1);
    openEditor();
    tick();

    // Voice 1 is turned off from a host thread while locked. Five more ticks leave it off: the
    // lock keeps the button disabled but does not force the voice back on.
    automate ("VoiCe1", 0);
    tick (5);

    EXPECT_EQ (parameterValue ("VoiCe1"), 0.0f);
    EXPECT_FALSE (button ("voice1 toggle button").getToggleState());
    EXPECT_FALSE (button ("voice1 toggle button").isEnabled());
}

//==============================================================================
struct LinkCase
{
    // The voice 1 slider the user moves, and the three parameter IDs its move must set.
    const char* voice1Slider;
    const char* ids[3];         // voices 1, 2, 3
    double value;               // within range, away from the default
};

std::ostream& operator<< (std::ostream& os, const LinkCase& c)   { return os << c.voice1Slider; }

const LinkCase linkCases[]
{
    { "attack1 slider",  { "AttAck1",  "AttAck2",  "AttAck3" },  9 },
    { "decay1 slider",   { "DeCay1",   "DeCay2",   "DeCay3" },   12 },
    { "sustain1 slider", { "SuStain1", "SuStain2", "SuStain3" }, 2 },
    { "release1 slider", { "ReLease1", "ReLease2", "ReLease3" }, 15 },
    { "pulsew1 slider",  { "PulsW1",   "PulsW2",   "PulsW3" },   3000 },
    { "octave1 slider",  { "OcTave1",  "OcTave2",  "OcTave3" },  -3 },
    { "semi1 slider",    { "SeMi1",    "SeMi2",    "SeMi3" },    7 },
    { "cent1 slider",    { "CenT1",    "CenT2",    "CenT3" },    -37 },
};

// The voice 2 and voice 3 sliders of every linked group; link disables each of them.
const char* const linkedSliders[]
{
    "attack2 slider", "attack3 slider", "decay2 slider", "decay3 slider", "sustain2 slider", "sustain3 slider",
    "release2 slider", "release3 slider", "pulsew2 slider", "pulsew3 slider", "octave2 slider", "octave3 slider",
    "semi2 slider", "semi3 slider", "cent2 slider", "cent3 slider"
};

class Link : public LiveEditorTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P (Link, VoiceOneMoveIsCopiedToVoicesTwoAndThreeOnly)
{
    const auto c = GetParam();
    setParameter ("LinkButton", 1);
    openEditor();
    // Captured before the first tick, so the comparison below also shows that a tick with link on
    // copies nothing.
    const auto before = allValues();
    tick();

    for (auto* name : linkedSliders)
        EXPECT_FALSE (control (name).isEnabled()) << name;

    // The voice 1 sliders and the controls outside the voice groups stay usable with link on.
    for (auto* name : { "sidvolume slider", "cutoff slider", "resonance slider", "pitchbend slider", "tune slider",
                        "attack1 slider", "pulsew1 slider", "cent1 slider" })
        EXPECT_TRUE (control (name).isEnabled()) << name;

    EXPECT_EQ (allValues(), before);   // linking alone moves nothing

    slider (c.voice1Slider).setValue (c.value, juce::sendNotificationSync);   // as a drag does
    pump();

    // The snapshot with only this group's three IDs set to the new value. For example, moving
    // semi1 to 7 sets SeMi1, SeMi2 and SeMi3 to 7 and nothing else.
    auto expected = before;

    for (auto* id : c.ids)
        expected[(size_t) findParameterRow (id)->index] = (float) c.value;

    EXPECT_EQ (allValues(), expected);
    expectEveryControlShowsItsParameter();
}

INSTANTIATE_TEST_SUITE_P (Editor, Link, ::testing::ValuesIn (linkCases),
                          [] (const auto& info) { return std::string (info.param.ids[0]); });

TEST_F (LiveEditorTest, HostAutomationIsLinkedOnlyWhileTheEditorIsOpen)
{
    setParameter ("LinkButton", 1);
    openEditor();
    tick();

    // automate pumps after the join, so the editor's copy to voices 2 and 3 has landed before
    // these checks.
    automate ("AttAck1", 12);
    EXPECT_EQ (parameterValue ("AttAck2"), 12.0f);
    EXPECT_EQ (parameterValue ("AttAck3"), 12.0f);

    // With the editor gone nothing copies; voices 2 and 3 keep the 12 set earlier.
    closeEditor();
    automate ("AttAck1", 4);
    EXPECT_EQ (parameterValue ("AttAck1"), 4.0f);
    EXPECT_EQ (parameterValue ("AttAck2"), 12.0f);
    EXPECT_EQ (parameterValue ("AttAck3"), 12.0f);
}

TEST_F (LiveEditorTest, CopiedValuesStayAfterLinkEnds)
{
    setParameter ("LinkButton", 1);
    openEditor();
    tick();

    // Linked, so DeCay2 and DeCay3 become 9 as well.
    slider ("decay1 slider").setValue (9, juce::sendNotificationSync);
    pump();
    // Turns link off through the button; the tick then re-enables the voice 2 and 3 sliders.
    click ("link button");
    tick();

    EXPECT_EQ (parameterValue ("LinkButton"), 0.0f);

    for (auto* name : linkedSliders)
        EXPECT_TRUE (control (name).isEnabled()) << name;

    // Now unlinked, so only DeCay1 moves and the copied 9s stay.
    slider ("decay1 slider").setValue (3, juce::sendNotificationSync);
    pump();

    EXPECT_EQ (parameterValue ("DeCay1"), 3.0f);
    EXPECT_EQ (parameterValue ("DeCay2"), 9.0f);
    EXPECT_EQ (parameterValue ("DeCay3"), 9.0f);
}

//==============================================================================
// With link on and the panel open, a whole-state change comes back exactly:
// the link copies none of the values it sets, loaded on the message thread
// or on a host's loader thread, with link on or off in the preset. A change
// of voice 1 after it is copied again while link is on.
enum class WholeState { loadOnMessageThread, loadOnLoaderThread, init, loadAfterAController };

struct LinkedWholeStateCase
{
    const char* name;
    WholeState change;
    // The LinkButton value written into the preset; it decides whether a later voice 1 move is
    // copied.
    bool linkInPreset;
    int presetAttack1;
    // AttAck1 to AttAck3 as expected once the change has settled.
    float attackAfter[3];
};

std::ostream& operator<< (std::ostream& os, const LinkedWholeStateCase& c)   { return os << c.name; }

class LinkedWholeState : public LiveEditorTest, public ::testing::WithParamInterface<LinkedWholeStateCase> {};

TEST_P (LinkedWholeState, ComesBackExactly)
{
    const auto& c = GetParam();
    // All three attacks start at 5 with link on, so a copy of voice 1 after the change would show
    // as voices 2 and 3 matching it.
    setParameter ("LinkButton", 1);

    for (auto* id : { "AttAck1", "AttAck2", "AttAck3" })
        setParameter (id, 5);

    openEditor();
    tick();
    pump();

    // A preset naming four parameters: voice 2 stays at 5, voice 3 goes to 8, and voice 1 and link
    // vary per case.
    juce::XmlElement preset ("TAVIK");

    for (auto [id, value] : { std::pair ("AttAck1", c.presetAttack1), std::pair ("AttAck2", 5), std::pair ("AttAck3", 8),
                              std::pair ("LinkButton", c.linkInPreset ? 1 : 0) })
    {
        auto* param = preset.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    juce::MemoryBlock block;
    // copyXmlToBinary wraps the XML in the binary form that setStateInformation reads back.
    juce::AudioProcessor::copyXmlToBinary (preset, block);
    auto load = [&] { processor->setStateInformation (block.getData(), (int) block.getSize()); };

    switch (c.change)
    {
        case WholeState::loadOnMessageThread:   load(); break;
        // The loader thread is joined at once, so the load runs off the message thread but ends
        // before the pumps below.
        case WholeState::loadOnLoaderThread:    std::thread (load).join(); break;
        // An init instead of a load. The case expects attacks of 1, 1 and 8, and no copy
        // afterwards.
        case WholeState::init:
            setParameter ("InitButton", 1);
            setParameter ("AttAck3", 8);   // after the init was made: it stays
            break;

        case WholeState::loadAfterAController:
            // Controller 73 moves voice 1 to 15, and the link copies it to
            // voices 2 and 3; the preset's voice 1 equals the parameter's 5.
            playOnAudioThread ({ juce::MidiMessage::controllerEvent (1, 73, 127) });
            pump();
            // Confirms the controller's move was copied before the load. The load must then undo
            // the copy even though voice 1 itself keeps its value.
            ASSERT_EQ (parameterValue ("AttAck2"), 15.0f);
            load();
            break;
    }

    // Pump, tick, pump lets both the posted notices and the editor's timer work react to the
    // change before the values are read.
    pump();
    tick();
    pump();

    EXPECT_EQ (parameterValue ("AttAck1"), c.attackAfter[0]);
    EXPECT_EQ (parameterValue ("AttAck2"), c.attackAfter[1]);
    EXPECT_EQ (parameterValue ("AttAck3"), c.attackAfter[2]);

    // A voice 1 move after the change is copied only when the loaded state has link on. For
    // example, loadUnlinkedOnMessageThread leaves voices 2 and 3 at 5 and 8.
    automate ("AttAck1", 6);
    EXPECT_EQ (parameterValue ("AttAck2"), c.linkInPreset ? 6.0f : c.attackAfter[1]);
    EXPECT_EQ (parameterValue ("AttAck3"), c.linkInPreset ? 6.0f : c.attackAfter[2]);
}

// For example, in loadAfterAController the controller takes all three attacks to 15, and the
// preset's 5, 5 and 8 must bring them back exactly.
INSTANTIATE_TEST_SUITE_P (Editor, LinkedWholeState, ::testing::Values (
    LinkedWholeStateCase { "loadLinkedOnMessageThread",   WholeState::loadOnMessageThread,  true,  3, { 3, 5, 8 } },
    LinkedWholeStateCase { "loadUnlinkedOnMessageThread", WholeState::loadOnMessageThread,  false, 3, { 3, 5, 8 } },
    LinkedWholeStateCase { "loadLinkedOnLoaderThread",    WholeState::loadOnLoaderThread,   true,  3, { 3, 5, 8 } },
    LinkedWholeStateCase { "loadUnlinkedOnLoaderThread",  WholeState::loadOnLoaderThread,   false, 3, { 3, 5, 8 } },
    LinkedWholeStateCase { "init",                        WholeState::init,                 false, 3, { 1, 1, 8 } },
    LinkedWholeStateCase { "loadAfterAController",        WholeState::loadAfterAController, true,  5, { 5, 5, 8 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// After a linked load, a controller's move of voice 1 is copied again.
TEST_F (LiveEditorTest, ControllerAfterALinkedLoadIsCopied)
{
    setParameter ("LinkButton", 1);
    openEditor();
    tick();

    juce::MemoryBlock block;
    // Saved before AttAck1 is moved to 9, so the load below undoes that move.
    processor->getStateInformation (block);
    setParameter ("AttAck1", 9);
    pump();
    processor->setStateInformation (block.getData(), (int) block.getSize());   // "AttAck1" back to 1
    pump();

    playOnAudioThread ({ juce::MidiMessage::controllerEvent (1, 73, 127) });   // "AttAck1" 15, announced
    pump();

    // The control follows the controller, and after the load the link still copies the move to
    // both other voices.
    EXPECT_EQ (slider ("attack1 slider").getValue(), 15.0);
    EXPECT_EQ (parameterValue ("AttAck2"), 15.0f);
    EXPECT_EQ (parameterValue ("AttAck3"), 15.0f);
}

//==============================================================================
// Controllers and the wheel moved four settings whose parameters keep their
// defaults. A whole-state change that leaves those parameters as they are (a
// load of the same values, a program change, an init), on the message thread
// or on a host's thread, takes the sound back to the parameters: the engine's
// copy, the chip and the panel's control all hold the parameter's value.
enum class WholeChange { load, program, init };

struct TakeBackCase
{
    const char* name;
    WholeChange change;
    // When true, the change runs on a thread of its own that is joined at once; otherwise it runs
    // on the test thread.
    bool onHostThread;
};

std::ostream& operator<< (std::ostream& os, const TakeBackCase& c)   { return os << c.name; }

struct MovedSetting
{
    const char* parameterID;
    const char* slider;
    // copy reads the processor's own value for the setting, and chip reads the value back from
    // voice 0's entry in the device's three-voice shadow.
    int (*copy) (const TavikAudioProcessor&);
    int (*chip) (const std::array<SIDVoiceShadow, 3>&);
    // The values copy and chip must return after the change.
    int copyAfter, chipAfter;
};

// The cutoff is read as its high part shifted left three bits, ORed with its low part; for
// example, cutoffHi 2 and cutoffLo 5 read as 16 | 5 = 21. The frequency is read as a high byte and
// a low byte.
const MovedSetting movedSettings[]
{
    { "SidVol",      "sidvolume slider", [] (auto& p) { return p.volume; },          [] (auto& c) { return (int) c[0].volumeNibble; },            15, 15 },
    { "FilterFreq",  "cutoff slider",    [] (auto& p) { return p.filterCutoff; },    [] (auto& c) { return c[0].cutoffHi << 3 | c[0].cutoffLo; }, 0,  0 },
    { "AttAck1",     "attack1 slider",   [] (auto& p) { return p.attack[0]; },       [] (auto& c) { return (int) c[0].attackNibble; },            1,  1 },
    // Note 69 is held: unbent, voice 1 plays 440 Hz.
    { "PitchBender", "pitchbend slider", [] (auto& p) { return (int) p.pitchBend; }, [] (auto& c) { return c[0].freqHi << 8 | c[0].freqLo; },     0,  HardSIDDevice::frequencyWord (440.0f) },
};

class ControllerThenWholeState : public LiveEditorTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P (ControllerThenWholeState, TakesTheSoundBackToTheParameters)
{
    const auto& c = GetParam();
    // Captured at the defaults, before anything moves. The load case restores it, which leaves
    // every parameter as it is.
    juce::MemoryBlock defaults;
    processor->getStateInformation (defaults);

    openEditor();
    tick();
    pump();

    // One block: a held note 69 and moves of the four settings, with controllers at 0 or 127 and
    // the wheel at its top value of 16383.
    playOnAudioThread ({ juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100),
                         juce::MidiMessage::controllerEvent (1, 7, 0),
                         juce::MidiMessage::controllerEvent (1, 74, 127),
                         juce::MidiMessage::controllerEvent (1, 73, 127),
                         juce::MidiMessage::pitchWheel (1, 16383) });
    pump();
    // Confirms the moves reached the panel before the change, so a later match proves that the
    // change moved the panel back.
    ASSERT_EQ (slider ("cutoff slider").getValue(), 2047.0) << "the controllers moved the panel";

    // Held in a std::function so the same body runs inline or as a thread's function.
    const std::function<void()> change = [&]
    {
        switch (c.change)
        {
            case WholeChange::load:     processor->setStateInformation (defaults.getData(), (int) defaults.getSize()); break;
            case WholeChange::program:  processor->setCurrentProgram (1); break;
            case WholeChange::init:     setParameter ("InitButton", 1); break;
        }
    };

    if (c.onHostThread)
        std::thread (change).join();
    else
        change();

    pump();

    // For each setting, four views must agree: the parameter at its default, the processor's copy,
    // the chip's shadow and the slider.
    for (const auto& setting : movedSettings)
    {
        SCOPED_TRACE (setting.parameterID);
        EXPECT_EQ (parameterValue (setting.parameterID), findParameterRow (setting.parameterID)->defaultValue);
        EXPECT_EQ (setting.copy (*processor), setting.copyAfter);
        EXPECT_EQ (setting.chip (device().getShadow()), setting.chipAfter);
        EXPECT_EQ (slider (setting.slider).getValue(), parameterValue (setting.parameterID));
    }
}

INSTANTIATE_TEST_SUITE_P (Editor, ControllerThenWholeState, ::testing::Values (
    TakeBackCase { "loadOnMessageThread",     WholeChange::load,    false },
    TakeBackCase { "loadOnHostThread",        WholeChange::load,    true },
    TakeBackCase { "programOnMessageThread",  WholeChange::program, false },
    TakeBackCase { "programOnHostThread",     WholeChange::program, true },
    TakeBackCase { "initOnMessageThread",     WholeChange::init,    false },
    TakeBackCase { "initOnHostThread",        WholeChange::init,    true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A device that is not ready: only the power light changes, blinking so that
// the dark pause tells the fault. MIDI activity and triggered voices show nothing.
struct BlinkCase
{
    const char* name;
    HardSIDDevice::Status status;
    int firstLitTick;       // ticks count from 1
    int period;
};

std::ostream& operator<< (std::ostream& os, const BlinkCase& c)  { return os << c.name; }

class Blink : public LiveEditorTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P (Blink, PowerLightAloneBlinksWithTheStatusPeriod)
{
    const auto c = GetParam();
    // The fixture's processor is destroyed and the driver's settings restored first, so the fault
    // chosen below is set up from a fresh start.
    processor.reset();
    HardSIDStandin_Restore();

    switch (c.status)
    {
        // A library path that does not exist gives libraryMissing. The other two cases configure
        // the driver before the processor is built.
        case HardSIDDevice::libraryMissing: processor = std::make_unique<TavikAudioProcessor> ("no-such-driver-library.so"); break;
        case HardSIDDevice::driverTooOld:   HardSIDStandin_SetVersion (0x0202); processor = std::make_unique<TavikAudioProcessor>(); break;
        case HardSIDDevice::noDevice:       HardSIDStandin_SetDeviceCount (0);  processor = std::make_unique<TavikAudioProcessor>(); break;
        // ready is not a blink case.
        case HardSIDDevice::ready:          FAIL(); break;
    }

    ASSERT_EQ (device().getStatus(), c.status);

    // MIDI activity and every triggered flag are set, so any light shown for them fails the check.
    processor->midiActivity = true;

    for (auto& triggered : processor->voiceTriggered)
        triggered = true;

    openEditor();

    // Three full periods. A tick is lit while (n - firstLitTick) modulo the period is under 5. For
    // libraryMissing, with first lit tick 10 and period 14, ticks 10 to 14, 24 to 28 and 38 to 42
    // are lit, and the dark pause is 9 ticks.
    for (int n = 1; n <= 3 * c.period; ++n)
    {
        tick();
        const bool lit = n >= c.firstLitTick && (n - c.firstLitTick) % c.period < 5;
        EXPECT_EQ (isLit ("Power_LED"), lit) << "tick " << n;

        for (auto* light : { "Voice1_LED", "Voice2_LED", "Voice3_LED" })
            EXPECT_FALSE (isLit (light)) << light << " tick " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Editor, Blink, ::testing::Values (BlinkCase { "libraryMissing", HardSIDDevice::libraryMissing, 10, 14 },
                                                            BlinkCase { "driverTooOld", HardSIDDevice::driverTooOld, 14, 18 },
                                                            BlinkCase { "noDevice", HardSIDDevice::noDevice, 18, 22 }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A ready device: the lights show the processor's flags as each tick finds them.
class ReadyDeviceEditorTest : public LiveEditorTest
{
protected:
    // Builds the processor on the restored driver and stops the test unless the device reports
    // ready.
    void SetUp() override
    {
        HardSIDStandin_Restore();
        processor = std::make_unique<TavikAudioProcessor>();
        ASSERT_EQ (device().getStatus(), HardSIDDevice::ready);
    }

    // Writes the flags that the editor's tick reads, without playing any MIDI.
    void setFlags (bool midi, bool v1, bool v2, bool v3)
    {
        processor->midiActivity = midi;
        processor->voiceTriggered[0] = v1;
        processor->voiceTriggered[1] = v2;
        processor->voiceTriggered[2] = v3;
    }
};

TEST_F (ReadyDeviceEditorTest, LightsFollowMidiActivityAndTriggeredVoices)
{
    openEditor();

    // Each row gives midi, voice 1, voice 2 and voice 3. On a ready device the power light shows
    // MIDI activity.
    const std::array<bool, 4> steps[]
    {
        { false, false, false, false },
        { true,  false, false, false },
        { true,  true,  false, false },
        { false, false, true,  false },
        { true,  false, false, true },
        { true,  true,  true,  true },
        { false, false, false, false },
    };

    for (const auto& s : steps)
    {
        setFlags (s[0], s[1], s[2], s[3]);
        tick();

        EXPECT_EQ (isLit ("Power_LED"),  s[0]);
        EXPECT_EQ (isLit ("Voice1_LED"), s[1]);
        EXPECT_EQ (isLit ("Voice2_LED"), s[2]);
        EXPECT_EQ (isLit ("Voice3_LED"), s[3]);
    }

    // A note on and off between two ticks leaves no trace.
    setFlags (true, true, false, false);
    setFlags (false, false, false, false);
    tick();
    EXPECT_FALSE (isLit ("Power_LED"));
    EXPECT_FALSE (isLit ("Voice1_LED"));
}

//==============================================================================
// Ticks allocate nothing: not when the lights change, the handlers are
// assigned again, the blink runs, or poly mode and link come and go.
TEST_F (ReadyDeviceEditorTest, TicksAllocateNothing)
{
    // Without the replaced operators the count would be zero whatever happened, so the test skips
    // rather than pass on nothing.
    if (! countsAllocations)
        GTEST_SKIP() << "allocations are counted in builds without a sanitizer";

    openEditor();
    // The first tick runs outside the count, so work done only on the first tick is not measured.
    tick();

    const int allocations = allocationsDuring ([this]
    {
        for (int i = 0; i < 200; ++i)
        {
            // The low four bits of i run through all 16 flag combinations, each met 12 or 13 times
            // in 200 ticks, so every light goes on and off repeatedly.
            setFlags ((i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0);
            tick();
        }
    });

    EXPECT_EQ (allocations, 0);
}

TEST_F (LiveEditorTest, TicksAllocateNothingWhileBlinkingOrFollowingModeAndLink)
{
    if (! countsAllocations)
        GTEST_SKIP() << "allocations are counted in builds without a sanitizer";

    openEditor();
    tick();

    // The fixture's own processor is not ready, so these ticks run the power light's blink.
    EXPECT_EQ (allocationsDuring ([this] { tick (100); }), 0) << "blinking";

    for (auto* id : { "ModeButton", "LinkButton" })
    {
        for (float value : { 1.0f, 0.0f })
        {
            // setParameter runs outside the count; only the tick that reacts to the mode or link
            // change is measured.
            setParameter (id, value);
            EXPECT_EQ (allocationsDuring ([this] { tick(); }), 0) << id << " " << value;
        }
    }
}

//==============================================================================
// The editor opened and closed over and over while the audio thread plays
// MIDI and a host thread automates parameters. Run under the sanitizers this
// shows the attachments, the timer and the teardown race with nothing.
TEST_F (LiveEditorTest, OpenAndCloseWhilePlayingAndAutomating)
{
    // Both worker threads read this on each round, and the main thread sets it after the
    // open-and-close loop.
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int step = 0;

        while (! stop)
        {
            midi.clear();
            // Notes 48 to 71 in turn. Each note is on at sample 0 and off at sample 200 of the
            // 256-sample block, with the moves at samples 10, 20 and 30 in between.
            const int note = 48 + step % 24;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 73, step % 128), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, (step * 7) % 128), 20);
            // (step * 97) % 16384 spreads the wheel across its whole 14-bit range.
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (step * 97) % 16384), 30);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 200);
            processor->processBlock (buffer, midi);
            ++step;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // Everything but the two that rebuild the whole state, ModeButton and
    // LinkButton included so that the timer's follow-ups run.
    std::thread host ([&]
    {
        auto& parameters = processor->getParameters();
        int step = 0;

        while (! stop)
        {
            for (auto* p : parameters)
            {
                auto* ranged = static_cast<juce::RangedAudioParameter*> (p);

                if (ranged->paramID == "ResetButton" || ranged->paramID == "InitButton")
                    continue;

                // Cycles normalized values of 0.0, 0.1 and so on up to 1.0, offset by index so
                // that parameters differ; for example, step 3 and index 2 give 5 / 10 = 0.5.
                ranged->setValueNotifyingHost ((float) ((step + p->getParameterIndex()) % 11) / 10.0f);
            }

            ++step;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        // This is not openEditor: the timer is left running, so its ticks race the worker threads
        // while pumpMessages runs between 5 and 24 rounds.
        editor.reset (static_cast<TavikAudioProcessorEditor*> (processor->createEditor()));   // its timer runs
        pumpMessages (5 + i % 20);
        closeEditor();
    }

    // The workers stop and are joined before the final pump, so nothing changes the parameters
    // after it.
    stop = true;
    audio.join();
    host.join();
    pump();

    // A fresh editor, before its first tick, shows exactly the parameters.
    openEditor();
    // No tick has run, so construction alone must set every control from its parameter.
    expectEveryControlShowsItsParameter();
}
