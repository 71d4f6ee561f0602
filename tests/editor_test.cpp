/*
 * Checks the plugin editor against a table of every control on its panel: a processor and its
 * editor are built, then each child component, in z-order, is compared with its table row for
 * name, bounds, colours, tooltip, text and settings that depend on its kind. This runs once with
 * no translation and once with every shown text mapped. Helpers work out the expected colours and
 * button pictures from each row's detail words, and they subtract the colours that a stock
 * component of the same kind already sets. Further tests check the window size and timer, that the
 * keyboard follows the processor's keyboard state, and that a snapshot drawn without a display
 * shows the embedded pictures at their places.
 */
#include <gtest/gtest.h>

#include "TavikAudioProcessor.h"
#include "TavikAudioProcessorEditor.h"
#include "TavikImages.h"
#include "hardsid_standin.h"

#include <map>
#include <typeinfo>

namespace
{
    // The panel as its users see it, control by control in z-order (the order
    // of creation). "details" lists, in words, what a control changes from its
    // kind's usual settings:
    //   small / large        group colour scheme; "black" = outline turned black
    //   centredLeft/centred  group text position
    //   range <lo> <hi>      knob range; "white" = white value text, "plainThumb" = no blue thumb
    //   connected            toggle joined at the bottom
    //   light / reset / init / mode   image button pictures
    //   blue / brown         label text colour
    struct Expected
    {
        // Chooses which branch of the table test checks the control and which stock component its
        // colours are measured against. It is one of group, knob, toggle, combo, image, label or
        // link.
        const char* kind;
        const char* name;
        const char* text;       // text, button text or combo items joined by '|'
        const char* tooltip;
        // Compared with getBounds, so it is relative to the editor's top-left corner.
        juce::Rectangle<int> bounds;
        // Space-separated words read by has(). Knob rows must begin with "range lo hi", because
        // the test takes words 1 and 2 as the limits.
        const char* details;
    };

    // Row i must match the editor's child at index i, and the keyboard is the one child after the
    // last row. Adding or reordering a control in the editor means putting its row at the same
    // position here.
    const std::vector<Expected> panel =
    {
        { "group",  "cent group",             "Cen",      "",                              { 225,  82,   52, 204 }, "small centredLeft" },
        { "group",  "voice group",            "Voice",    "",                              {  10,  72,   90, 218 }, "large" },
        { "knob",   "octave1 slider",         "",         "Octave1 Up/Down (CC78)\n",      { 103,  90,   66,  66 }, "range -4 4 white" },
        { "group",  "octave group",           "Oct",      "",                              { 109,  82,   52, 204 }, "small centredLeft" },
        { "group",  "tone group",             "Tone",     "",                              { 100,  72,  187, 218 }, "large black" },
        { "group",  "semi group",             "Sem",      "",                              { 167,  82,   52, 204 }, "small centredLeft" },
        { "knob",   "semi1 slider",           "",         "Semitone1 Up/Down (CC79)\n",    { 161,  90,   66,  66 }, "range -12 12" },
        { "knob",   "cent1 slider",           "",         "Cent1 Up/Down (CC70)\n",        { 219,  90,   66,  66 }, "range -100 100" },
        { "knob",   "attack1 slider",         "",         "Attack 1 (CC73)",               { 289,  90,   66,  66 }, "range 0 15" },
        { "knob",   "decay1 slider",          "",         "Decay 1 (CC75)",                { 349,  90,   66,  66 }, "range 0 15" },
        { "knob",   "sustain1 slider",        "",         "Sustain 1 (CC76)",              { 409,  90,   66,  66 }, "range 0 15" },
        { "group",  "sound group",            "Sound",    "",                              { 287,  72,  252, 218 }, "large black centredLeft" },
        { "knob",   "release1 slider",        "",         "Release 1 (CC72)",              { 469,  90,   66,  66 }, "range 0 15" },
        { "group",  "release group",          "R",        "",                              { 476,  82,   52, 204 }, "small centred" },
        { "group",  "sustain group",          "S",        "",                              { 416,  82,   52, 204 }, "small centred" },
        { "group",  "decay group",            "D",        "",                              { 356,  82,   52, 204 }, "small centred" },
        { "group",  "attack group",           "A",        "",                              { 296,  82,   52, 204 }, "small centred" },
        { "knob",   "decay2 slider",          "",         "Decay 2 (CC21)",                { 349, 152,   66,  66 }, "range 0 15" },
        { "group",  "pulsewidh group",        "Pulse",    "",                              { 539,  72,   60, 218 }, "large black" },
        { "knob",   "pulsew1 slider",         "",         "Pulse width 1 (CC77)",          { 536,  90,   66,  66 }, "range 1 4094" },
        { "group",  "control group",          "Control",  "",                              { 380, 296,  631, 148 }, "large black" },
        { "group",  "waveform group",         "Waveform", "",                              { 600,  72,  410, 218 }, "large black" },
        { "group",  "filter group",           "Filter",   "",                              {   8, 296,  372, 148 }, "large black" },
        { "knob",   "sidvolume slider",       "",         "SID-Volume (CC7)",              { 574, 300,   66,  66 }, "range 0 15" },
        { "knob",   "octave2 slider",         "",         "Octave2 Up/Down (CC85)\n",      { 103, 152,   66,  66 }, "range -4 4" },
        { "knob",   "octave3 slider",         "",         "Octave3 Up/Down (CC88)\n",      { 103, 212,   66,  66 }, "range -4 4" },
        { "knob",   "semi2 slider",           "",         "Semitone2 Up/Down (CC86)\n",    { 161, 152,   66,  66 }, "range -12 12" },
        { "knob",   "semi3 slider",           "",         "Semitone3 Up/Down (CC89)\n",    { 161, 212,   66,  66 }, "range -12 12" },
        { "knob",   "cent2 slider",           "",         "Cent2 Up/Down (CC87)\n",        { 219, 152,   66,  66 }, "range -100 100" },
        { "knob",   "cent3 slider",           "",         "Cent3 Up/Down (CC90)\n",        { 219, 212,   66,  66 }, "range -100 100" },
        { "knob",   "attack2 slider",         "",         "Attack 2 (CC20)",               { 289, 152,   66,  66 }, "range 0 15" },
        { "knob",   "attack3 slider",         "",         "Attack 3 (CC25)",               { 289, 212,   66,  66 }, "range 0 15" },
        { "knob",   "decay3 slider",          "",         "Decay 3 (CC26)",                { 349, 212,   66,  66 }, "range 0 15" },
        { "knob",   "sustain2 slider",        "",         "Sustain 2 (CC22)",              { 409, 152,   66,  66 }, "range 0 15" },
        { "knob",   "sustain3 slider",        "",         "Sustain 3 (CC27)",              { 409, 212,   66,  66 }, "range 0 15" },
        { "knob",   "release2 slider",        "",         "Release 2 (CC23)",              { 469, 152,   66,  66 }, "range 0 15" },
        { "knob",   "release3 slider",        "",         "Release 3 (CC28)",              { 469, 212,   66,  66 }, "range 0 15" },
        { "knob",   "pulsew2 slider",         "",         "Pulse width 2 (CC24)",          { 536, 152,   66,  66 }, "range 1 4094" },
        { "knob",   "pulsew3 slider",         "",         "Pulse width 3 (CC29)",          { 536, 212,   66,  66 }, "range 1 4094" },
        { "toggle", "Vel2Vol button",         "Vel2Vol",  "maps Velocity to Volume",       { 637, 308,   66,  30 }, "" },
        { "combo",  "legatomode",             "Retrigger|Legato|Last Step",   "play mode",     { 401, 360, 150, 24 }, "" },
        { "combo",  "noteprioritymode",       "Last Note|High Note|Low Note", "note priority", { 401, 400, 150, 24 }, "" },
        { "link",   TAVIK_MAKER_DOMAIN,       TAVIK_MAKER_DOMAIN, TAVIK_MAKER_WEBSITE,         { 893, 506,  150,  24 }, "" },
        { "toggle", "Filer1 toggle button",   "1",        "Voice 1 to Filter",             { 204, 331,   66,  30 }, "" },
        { "toggle", "Filter2 toggle button",  "2",        "Voice 2 to Filter",             { 148, 331,   66,  30 }, "" },
        { "toggle", "3off toggle button",     "3off",     "Mute Voice 3",                  {  16, 381,   66,  30 }, "" },
        { "toggle", "Filter3 toggle button",  "3",        "Voice 3 to Filter",             {  82, 331,   66,  30 }, "" },
        { "toggle", "FilterIn toggle button", "in",       "extern In",                     {  16, 331,   66,  30 }, "" },
        { "toggle", "lowpass toggle button",  "LP",       "Low Pass",                      { 204, 381,   66,  30 }, "" },
        { "toggle", "high pass toggle button", "HP",      "High Pass",                     {  82, 381,   66,  30 }, "" },
        { "toggle", "band pass toggle button", "BP",      "Band Pass",                     { 148, 381,   66,  30 }, "" },
        { "toggle", "scale toggle button",    "scale",    "scales filterfreq. to 0-71",    { 310, 381,   70,  30 }, "" },
        { "knob",   "cutoff slider",          "",         "Cutoff (CC74)",                 { 250, 372,   66,  66 }, "range 0 2047" },
        { "knob",   "resonance slider",       "",         "Resonance (CC71)\n",            { 250, 300,   66,  66 }, "range 0 15" },
        { "toggle", "noise1 toggle button",   "Noise",    "",                              { 616, 102,   66,  30 }, "connected" },
        { "toggle", "noise2 toggle button",   "Noise",    "",                              { 616, 164,   66,  30 }, "" },
        { "toggle", "noise3 toggle button",   "Noise",    "",                              { 616, 224,   66,  30 }, "" },
        { "toggle", "pulse1 toggle button",   "Pulse",    "",                              { 686, 102,   66,  30 }, "connected" },
        { "toggle", "pulse2 toggle button",   "Pulse",    "",                              { 686, 164,   66,  30 }, "" },
        { "toggle", "pulse3 toggle button",   "Pulse",    "",                              { 686, 224,   66,  30 }, "" },
        { "toggle", "saw1 toggle button",     "Saw",      "",                              { 756, 102,   66,  30 }, "connected" },
        { "toggle", "saw2 toggle button",     "Saw",      "",                              { 756, 164,   66,  30 }, "" },
        { "toggle", "saw3 toggle button",     "Saw",      "",                              { 756, 224,   66,  30 }, "" },
        { "toggle", "tria1 toggle button",    "Tria",     "",                              { 816, 102,   66,  30 }, "connected" },
        { "toggle", "tria2 toggle button",    "Tria",     "",                              { 816, 164,   66,  30 }, "" },
        { "toggle", "tria3 toggle button",    "Tria",     "",                              { 816, 224,   66,  30 }, "" },
        { "toggle", "ringmod1 toggle button", "Ring.",    "",                              { 876, 102,   66,  30 }, "connected" },
        { "toggle", "ringmod2 toggle button", "Ring.",    "",                              { 876, 164,   66,  30 }, "" },
        { "toggle", "ringmod3 toggle button", "Ring.",    "",                              { 876, 224,   66,  30 }, "" },
        { "toggle", "syn1 toggle button",     "Sync.",    "",                              { 936, 102,   66,  30 }, "connected" },
        { "toggle", "sync2 toggle button",    "Sync.",    "",                              { 936, 164,   66,  30 }, "" },
        { "toggle", "sync3 toggle button",    "Sync.",    "",                              { 936, 224,   66,  30 }, "" },
        { "toggle", "voice2 toggle button",   "2",        "Voice 2 On/Off",                {  22, 162,   33,  30 }, "" },
        { "toggle", "voice3 toggle button",   "3",        "Voice 3 On/Off",                {  22, 222,   33,  30 }, "" },
        { "image",  "Power_LED",              "",         "midi-activity and  blinks when error-status", { 962, 30, 40, 40 }, "light" },
        { "combo",  "midichannel",            "all|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16", "MIDI channel", { 401, 320, 150, 24 }, "" },
        { "toggle", "link button",            "link",     "link gui elements",             { 918, 397,   66,  30 }, "" },
        { "toggle", "voice1 toggle button",   "1",        "Voice 1 On/Off",                {  22, 102,   33,  30 }, "" },
        { "image",  "reset button",           "reset button", "SID reset",                 { 916, 320,   70,  25 }, "reset" },
        { "group",  "keyboard group",         "Keyboard", "",                              {   8, 440, 1004,  68 }, "large black" },
        { "knob",   "pitchbend slider",       "",         "Pitchbend",                     { 574, 372,   66,  66 }, "range -8191 8191" },
        { "image",  "init button",            "reset button", "Init +reset",               { 916, 360,   70,  25 }, "init" },
        { "toggle", "bend1 toggle button",    "Bend1",    "Assign Voice1 to Pitchbend",    { 636, 340,   66,  30 }, "connected" },
        { "toggle", "bend2 toggle button",    "Bend2",    "Assign Voice2 to Pitchbend",    { 636, 372,   66,  30 }, "" },
        { "toggle", "bend3 toggle button",    "Bend3",    "Assign Voice3 to Pitchbend",    { 636, 404,   66,  30 }, "" },
        { "image",  "mode button",            "mode button", "",                           { 416,   4,   70,  70 }, "mode" },
        { "label",  "mono label",             "Mono Mode", "",                             { 484,  28,   80,  24 }, "blue" },
        { "label",  "poly label",             "Poly Mode\n", "",                           { 484,  49,   80,  24 }, "brown" },
        { "image",  "Voice1_LED",             "",         "blink on trigger Voice1",       {  60, 100,   30,  30 }, "light" },
        { "image",  "Voice2_LED",             "",         "blink on trigger Voice2",       {  60, 160,   30,  30 }, "light" },
        { "image",  "Voice3_LED",             "",         "blink on trigger Voice13",      {  60, 220,   30,  30 }, "light" },
        { "knob",   "tune slider",            "",         "tune the TAVIK",                { 859, 310,   55,  55 }, "range -100 100 plainThumb" },
    };

    // ARGB values. The two clear ones have zero alpha. The test compares whole 32-bit values, so
    // clearWhite and clearBlack are not interchangeable.
    constexpr juce::uint32 brown = 0xffa52a2a, darkGreen = 0xff239a0f, blue = 0xff0000ff, yellow = 0xffffff00,
                           black = 0xff000000, white = 0xffffffff, clearWhite = 0x00ffffff, clearBlack = 0x00000000,
                           green = 0xff008000;

    // Matches whole words only, and with case. A row with "small centredLeft" has "centredLeft"
    // but not "centred", and an empty details string has no words at all.
    bool has (const Expected& e, const char* word)
    {
        return juce::StringArray::fromTokens (e.details, " ", {}).contains (word);
    }

    // The colours set on a component, keyed by colour ID. JUCE keeps each
    // as a component property named "jcclr_<hex id>".
    std::map<int, juce::uint32> colourOverrides (const juce::Component& c)
    {
        std::map<int, juce::uint32> result;
        const auto& properties = c.getProperties();

        // Walks every property the component holds, not only colours, so unrelated properties are
        // skipped by the prefix test below.
        for (int i = 0; i < properties.size(); ++i)
        {
            auto name = properties.getName (i).toString();

            if (name.startsWith ("jcclr_"))
            {
                // The ID is the hex text after the first underscore, so a property named jcclr_1f
                // gives ID 31. findColour then returns the colour stored under that ID.
                auto id = (int) name.fromFirstOccurrenceOf ("_", false, false).getHexValue32();
                result[id] = c.findColour (id).getARGB();
            }
        }

        return result;
    }

    // A default-constructed component of the given kind, used as the colour baseline. "link" and
    // any unrecognised kind fall through to a hyperlink button.
    std::unique_ptr<juce::Component> stockComponent (const juce::String& kind)
    {
        if (kind == "group")  return std::make_unique<juce::GroupComponent>();
        if (kind == "knob")   return std::make_unique<juce::Slider>();
        if (kind == "toggle") return std::make_unique<juce::ToggleButton>();
        if (kind == "combo")  return std::make_unique<juce::ComboBox>();
        if (kind == "image")  return std::make_unique<juce::ImageButton>();
        if (kind == "label")  return std::make_unique<juce::Label>();
        return std::make_unique<juce::HyperlinkButton>();
    }

    // The colours of a control that differ from those of a stock component of its kind.
    std::map<int, juce::uint32> ownColours (const juce::Component& c, const juce::String& kind)
    {
        auto own = colourOverrides (c);
        auto stock = stockComponent (kind);

        // A colour is dropped only when the stock component sets the same ID to the same value. A
        // colour set on the control alone, or set to a different value, stays, so the result lists
        // exactly what the editor changed.
        for (auto [id, argb] : colourOverrides (*stock))
            if (own.count (id) != 0 && own[id] == argb)
                own.erase (id);

        return own;
    }

    // Builds the map that ownColours must return for a row. Kinds not named below, combo and
    // image, must change no colour at all.
    std::map<int, juce::uint32> expectedColours (const Expected& e)
    {
        const juce::String kind (e.kind);

        // A small group gets a brown outline and dark green text, whatever other words it has.
        // Otherwise the outline is black for "black" and blue without it, and the text is yellow,
        // so "large black" gives black and yellow.
        if (kind == "group")
            return { { juce::GroupComponent::outlineColourId, has (e, "small") ? brown : has (e, "black") ? black : blue },
                     { juce::GroupComponent::textColourId,    has (e, "small") ? darkGreen : yellow } };

        if (kind == "knob")
        {
            // Every knob hides its text box outline with clear white. The thumb is blue unless the
            // row says "plainThumb", and "white" adds white value text. So "range -4 4 white"
            // expects three colours and "range -100 100 plainThumb" expects only one.
            std::map<int, juce::uint32> c { { juce::Slider::textBoxOutlineColourId, clearWhite } };

            if (! has (e, "plainThumb"))  c[juce::Slider::thumbColourId] = blue;
            if (has (e, "white"))         c[juce::Slider::textBoxTextColourId] = white;

            return c;
        }

        // Toggles share one fixed scheme, which includes the colour used for a disabled tick.
        if (kind == "toggle")
            return { { juce::ToggleButton::textColourId, brown },
                     { juce::ToggleButton::tickColourId, darkGreen },
                     { juce::ToggleButton::tickDisabledColourId, blue } };

        // Labels are brown unless their row says blue.
        if (kind == "label")
            return { { juce::Label::textColourId, has (e, "blue") ? blue : brown } };

        if (kind == "link")
            return { { juce::HyperlinkButton::textColourId, green } };

        return {};
    }

    // The default of the parameter that the control with this name is bound to.
    float boundParameterDefault (const char* controlName)
    {
        // Looks the control up in the attachment table by exact name and returns the default of
        // the parameter in the first matching row. A control missing from the table does not reach
        // this return.
        for (const auto& row : AttachmentTable::rows)
            if (juce::String (row.control) == controlName)
                return findParameterRow (row.parameterID)->defaultValue;

        // A non-fatal failure, so the table test carries on. The 0 returned then means the toggle
        // is expected to be off.
        ADD_FAILURE() << controlName << " is bound to no parameter";
        return 0.0f;
    }

    // Loads through the image cache, which hands back its cached image for the same data block.
    // This lets the == checks, which compare shared image data, match the pictures the editor
    // loaded from the same embedded blocks.
    juce::Image embedded (const char* data, int size)    { return juce::ImageCache::getFromMemory (data, size); }

    // Records what an image button hands to the look for drawing.
    struct RecordingLook : public juce::LookAndFeel_V4
    {
        // Draws nothing. It only keeps the image, overlay colour and opacity of the last call, so
        // each paint in the test overwrites what the previous one recorded.
        void drawImageButton (juce::Graphics&, juce::Image* image, int, int, int, int,
                              const juce::Colour& overlay, float opacity, juce::ImageButton&) override
        {
            // Copies the Image handle, which shares its pixel data, so == against the expected
            // picture still compares the same data.
            drawnImage = *image;
            drawnOverlay = overlay;
            drawnOpacity = opacity;
        }

        juce::Image drawnImage;
        juce::Colour drawnOverlay;
        float drawnOpacity = 0;
    };

    // The pictures a button should hold for its normal, hover and pressed states, the overlay
    // colour it passes when drawing, and whether a click flips its toggle state.
    struct ImageButtonArt
    {
        juce::Image normal, over, down;
        juce::uint32 overlay;
        bool flipsOnClick;
    };

    // Checks the detail words in the order light, reset, init. A row with none of these, the mode
    // button, gets the switch pictures.
    ImageButtonArt expectedArt (const Expected& e)
    {
        using namespace TavikImages;
        auto ledOff = embedded (ledOff_png, ledOff_pngSize);

        // An LED shows the off picture normally and on hover and the on picture while pressed. It
        // uses a clear white overlay and does not toggle when clicked.
        if (has (e, "light"))  return { ledOff, ledOff, embedded (ledOn_png, ledOn_pngSize), clearWhite, false };

        // Reset and init each use one pill picture for all three states, with a clear black
        // overlay, and they flip their toggle state on click.
        if (has (e, "reset"))
        {
            auto pill = embedded (resetPill_png, resetPill_pngSize);
            return { pill, pill, pill, clearBlack, true };
        }

        if (has (e, "init"))
        {
            auto pill = embedded (initPill_png, initPill_pngSize);
            return { pill, pill, pill, clearBlack, true };
        }

        // The mode switch has no picture of its own for hovering: JUCE shows the normal one.
        auto up = embedded (switchUp_png, switchUp_pngSize);
        // The up picture is used for normal and hover and the down picture when pressed.
        return { up, up, embedded (switchDown_png, switchDown_pngSize), clearBlack, true };
    }

    //==============================================================================
    // A processor on the healthy stand-in driver with its editor.
    class EditorFixture
    {
    public:
        // The restore call runs before the processor is built, so each test starts from the same
        // driver state whatever an earlier test left behind.
        EditorFixture()
        {
            HardSIDStandin_Restore();
            processor = std::make_unique<TavikAudioProcessor>();
            // createEditor returns the base editor type. The cast assumes the editor it creates is
            // a TavikAudioProcessorEditor.
            editor.reset (static_cast<TavikAudioProcessorEditor*> (processor->createEditor()));
        }

        ~EditorFixture()
        {
            // The editor goes first because a JUCE processor editor refers to the processor that
            // made it. Reversing these two lines would destroy the processor while its editor
            // still exists.
            editor.reset();
            processor.reset();
            // Restored again so the next test finds the driver state this one started with.
            HardSIDStandin_Restore();
        }

        std::unique_ptr<TavikAudioProcessor> processor;
        std::unique_ptr<TavikAudioProcessorEditor> editor;
    };

    // Every text the panel shows, each mapped to "~" + itself.
    juce::LocalisedStrings* markEveryShownText()
    {
        // Besides the table's texts, the combo boxes' empty-list text and the version text drawn
        // on the panel are mapped too.
        juce::StringArray texts { "(no choices)", "v. 0.9.7" };

        for (auto& e : panel)
        {
            // A combo's items are added one by one, as separate texts. The joined text is still
            // added by the next line.
            if (juce::String (e.kind) == "combo")
                texts.addTokens (e.text, "|", {});

            texts.add (e.text);
            texts.add (e.tooltip);
        }

        // Rows with no text or no tooltip leave empty strings, which are dropped here.
        // removeDuplicates(false) compares with case, so a text shared by several toggles, such as
        // "Noise", appears once.
        texts.removeEmptyStrings();
        texts.removeDuplicates (false);

        juce::String file;

        for (auto& t : texts)
        {
            // Newlines are written as a backslash followed by n, so each mapping stays on one line
            // of the mappings text. For example, "Poly Mode\n" becomes a key ending in \n.
            auto escaped = t.replace ("\n", "\\n");
            file << "\"" << escaped << "\" = \"~" << escaped << "\"\n";
        }

        // Lookups do not ignore case. setCurrentMappings takes ownership of the returned object.
        return new juce::LocalisedStrings (file, false);
    }
}

//==============================================================================
// With no translation installed every text shows as written; with one, every
// shown text (and nothing else) comes out translated.
class PanelTable : public ::testing::TestWithParam<bool> {};

TEST_P (PanelTable, ChildrenInZOrderMatchThePanel)
{
    const bool translated = GetParam();
    // Translations are installed only while the editor is being built. Any marked text the test
    // sees was therefore translated at construction, and clearing the mappings afterwards keeps
    // later tests untranslated.
    juce::LocalisedStrings::setCurrentMappings (translated ? markEveryShownText() : nullptr);
    EditorFixture f;
    juce::LocalisedStrings::setCurrentMappings (nullptr);

    const auto shown = [translated] (const juce::String& text)
    {
        // Empty texts stay empty when translated, such as a group's empty tooltip, while "Voice"
        // becomes "~Voice".
        return translated && text.isNotEmpty() ? "~" + text : text;
    };

    auto& editor = *f.editor;
    // One child beyond the table: the keyboard, which is checked after the loop.
    ASSERT_EQ (editor.getNumChildComponents(), (int) panel.size() + 1);

    for (size_t i = 0; i < panel.size(); ++i)
    {
        const auto& e = panel[i];
        const juce::String kind (e.kind);
        auto* c = editor.getChildComponent ((int) i);
        // Traces the 1-based position and name, so a failure at index 0 reads "1: cent group".
        SCOPED_TRACE (juce::String ((int) i + 1) + ": " + e.name);

        EXPECT_EQ (c->getName(), juce::String (e.name));
        EXPECT_EQ (c->getBounds(), e.bounds);
        EXPECT_TRUE (c->isVisible());
        EXPECT_TRUE (c->isEnabled());
        // Compares only colours that differ from a stock component of the same kind, so stock
        // defaults never need listing in expectedColours.
        EXPECT_EQ (ownColours (*c, kind), expectedColours (e));

        auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (c);
        // A component that cannot carry a tooltip compares as an empty string, which matches rows
        // whose tooltip is empty.
        EXPECT_EQ (tooltipClient != nullptr ? tooltipClient->getTooltip() : juce::String(), shown (e.tooltip));

        if (kind == "group")
        {
            // typeid of the dereferenced pointer gives the dynamic type, so a subclass of
            // GroupComponent fails here. ASSERT ends the test, so the static cast below never runs
            // on a wrong type. The same holds for each kind below.
            ASSERT_EQ (typeid (*c), typeid (juce::GroupComponent));
            auto& group = static_cast<juce::GroupComponent&> (*c);
            EXPECT_EQ (group.getText(), shown (e.text));
            // centredLeft is checked before centred because the two are separate words. A group
            // whose row has neither word must keep left justification.
            auto position = has (e, "centredLeft") ? juce::Justification::centredLeft
                          : has (e, "centred")     ? juce::Justification::centred
                                                   : juce::Justification::left;
            EXPECT_EQ (group.getTextLabelPosition(), position);
        }
        else if (kind == "knob")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::Slider));
            auto& knob = static_cast<juce::Slider&> (*c);
            auto words = juce::StringArray::fromTokens (e.details, " ", {});
            // Words 1 and 2 follow "range", so "range 1 4094" means a minimum of 1 and a maximum
            // of 4094.
            EXPECT_EQ (knob.getMinimum(), words[1].getDoubleValue());
            EXPECT_EQ (knob.getMaximum(), words[2].getDoubleValue());
            EXPECT_EQ (knob.getInterval(), 1.0);
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
            EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_TRUE (knob.isTextBoxEditable());
            EXPECT_EQ (knob.getTextBoxWidth(), 40);
            EXPECT_EQ (knob.getTextBoxHeight(), 12);
        }
        else if (kind == "toggle")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::ToggleButton));
            auto& toggle = static_cast<juce::ToggleButton&> (*c);
            EXPECT_EQ (toggle.getButtonText(), shown (e.text));
            // The toggle must start at its bound parameter's default, where a value of 0.5 or more
            // counts as on.
            EXPECT_EQ (toggle.getToggleState(), boundParameterDefault (e.name) >= 0.5f);   // a fresh processor's value
            // Only the marked first-row toggles join their bottom neighbour, and no toggle joins
            // on any other side.
            EXPECT_EQ (toggle.isConnectedOnBottom(), has (e, "connected"));
            EXPECT_FALSE (toggle.isConnectedOnTop() || toggle.isConnectedOnLeft() || toggle.isConnectedOnRight());
        }
        else if (kind == "combo")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::ComboBox));
            auto& combo = static_cast<juce::ComboBox&> (*c);
            auto items = juce::StringArray::fromTokens (e.text, "|", {});
            // ASSERT so that the item loop cannot read past the combo's real items.
            ASSERT_EQ (combo.getNumItems(), items.size());

            for (int item = 0; item < items.size(); ++item)
            {
                // Item IDs start at 1, so "all" in the MIDI channel box has ID 1 and "16" has ID
                // 17.
                EXPECT_EQ (combo.getItemId (item), item + 1);
                EXPECT_EQ (combo.getItemText (item), shown (items[item]));
            }

            EXPECT_FALSE (combo.isTextEditable());
            EXPECT_EQ (combo.getJustificationType(), juce::Justification::centredLeft);
            EXPECT_EQ (combo.getTextWhenNothingSelected(), juce::String());
            EXPECT_EQ (combo.getTextWhenNoChoicesAvailable(), shown ("(no choices)"));
            // Each combo starts with its first item, index 0, selected.
            EXPECT_EQ (combo.getSelectedItemIndex(), 0);
        }
        else if (kind == "image")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::ImageButton));
            auto& button = static_cast<juce::ImageButton&> (*c);
            auto art = expectedArt (e);

            // The init button's text is its own; the others keep their name or have none.
            EXPECT_EQ (button.getButtonText(), juce::String (e.name) == "init button" ? shown (e.text) : juce::String (e.text));
            // Reset, init and mode flip their toggle state on click, while the LEDs do not. None
            // starts toggled on.
            EXPECT_EQ (button.getClickingTogglesState(), art.flipsOnClick);
            EXPECT_FALSE (button.getToggleState());
            EXPECT_TRUE (button.getNormalImage() == art.normal);
            EXPECT_TRUE (button.getOverImage() == art.over);
            EXPECT_TRUE (button.getDownImage() == art.down);
            EXPECT_TRUE (static_cast<juce::Component&> (button).hitTest (0, 0));   // the whole area takes clicks

            // The look is local, so it must be detached before this block ends. The lines after
            // the loop do that and put the button back into its normal state.
            RecordingLook look;
            button.setLookAndFeel (&look);

            for (auto [state, picture] : { std::pair (juce::Button::buttonNormal, art.normal),
                                           std::pair (juce::Button::buttonOver, art.over),
                                           std::pair (juce::Button::buttonDown, art.down) })
            {
                // setState sets the drawn state directly, without a mouse. Painting the whole
                // component into an offscreen ARGB canvas makes the button call drawImageButton on
                // the recording look.
                button.setState (state);
                juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
                juce::Graphics g (canvas);
                button.paintEntireComponent (g, false);
                // Each state must hand the look its own expected picture, overlay and full
                // opacity.
                EXPECT_TRUE (look.drawnImage == picture) << "state " << (int) state;
                EXPECT_EQ (look.drawnOverlay.getARGB(), art.overlay) << "state " << (int) state;
                EXPECT_EQ (look.drawnOpacity, 1.0f) << "state " << (int) state;
            }

            button.setState (juce::Button::buttonNormal);
            button.setLookAndFeel (nullptr);
        }
        else if (kind == "label")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::Label));
            auto& label = static_cast<juce::Label&> (*c);
            EXPECT_EQ (label.getText(), shown (e.text));
            // The font must be a plain Regular face of height 15.
            EXPECT_EQ (label.getFont().getHeight(), 15.0f);
            EXPECT_EQ (label.getFont().getStyleFlags(), juce::Font::plain);
            EXPECT_EQ (label.getFont().getTypefaceStyle(), "Regular");
            EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
            EXPECT_FALSE (label.isEditableOnSingleClick());
            EXPECT_FALSE (label.isEditableOnDoubleClick());
            EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
            // These are the colours of the text editor that a label uses for editing: black text
            // on a clear background.
            EXPECT_EQ (label.findColour (juce::TextEditor::textColourId).getARGB(), black);
            EXPECT_EQ (label.findColour (juce::TextEditor::backgroundColourId).getARGB(), clearBlack);
        }
        else if (kind == "link")
        {
            ASSERT_EQ (typeid (*c), typeid (juce::HyperlinkButton));
            auto& link = static_cast<juce::HyperlinkButton&> (*c);
            EXPECT_EQ (link.getButtonText(), shown (e.text));
            // toString(false) leaves out any URL parameters, so only the address itself is
            // compared.
            EXPECT_EQ (link.getURL().toString (false), juce::String (TAVIK_MAKER_WEBSITE));
        }
        else
        {
            FAIL() << "unknown kind " << e.kind;
        }
    }

    // The keyboard comes last, above every control, and only displays.
    auto* keyboard = dynamic_cast<juce::MidiKeyboardComponent*> (editor.getChildComponent ((int) panel.size()));
    // ASSERT stops here if the last child is not a keyboard, before it is dereferenced.
    ASSERT_NE (keyboard, nullptr);
    // It must be the same keyboard the editor exposes, not a second one.
    EXPECT_EQ (keyboard, &editor.getKeyboard());
    // These bounds sit inside the keyboard group's rectangle (8, 440, 1004, 68): x runs from 15 to
    // 1006 and y from 452 to 502, within 8 to 1012 and 440 to 508.
    EXPECT_EQ (keyboard->getBounds(), juce::Rectangle<int> (15, 452, 991, 50));
    EXPECT_EQ (keyboard->getLowestVisibleKey(), 11);
    EXPECT_EQ (keyboard->getOrientation(), juce::MidiKeyboardComponent::horizontalKeyboard);
    EXPECT_FALSE (keyboard->isEnabled());
    EXPECT_TRUE (keyboard->isVisible());
}

// Runs the table test twice, first with false and then with true, named AsWritten and Translated
// in the test output.
INSTANTIATE_TEST_SUITE_P (Editor, PanelTable, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "Translated" : "AsWritten"; });

//==============================================================================
TEST (Editor, FixedWindowWithItsTimerRunning)
{
    EditorFixture f;
    auto& editor = *f.editor;

    // The window is fixed at 1024 by 530 and cannot be resized. Its timer fires every 33 ms, about
    // 30 times a second.
    EXPECT_EQ (editor.getWidth(), 1024);
    EXPECT_EQ (editor.getHeight(), 530);
    EXPECT_FALSE (editor.isResizable());
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 33);
}

TEST (Editor, KeyboardShowsNotesHeldInTheProcessorsKeyboardState)
{
    EditorFixture f;
    auto& keyboard = f.editor->getKeyboard();
    // Snapshots one pixel row 45 pixels down, near the bottom edge of the 50-pixel-high keyboard.
    auto whiteKeyArea = [&] { return keyboard.createComponentSnapshot ({ 0, 45, keyboard.getWidth(), 1 }); };

    auto before = whiteKeyArea();
    // Note 60 on channel 1 at full velocity goes straight into the processor's keyboard state. The
    // snapshot paints immediately, so the change shows without waiting for the editor's timer.
    f.processor->keyboardState.noteOn (1, 60, 1.0f);
    auto after = whiteKeyArea();
    // Channel 0 clears notes on all channels, leaving no held note before teardown.
    f.processor->keyboardState.allNotesOff (0);

    int changed = 0;

    for (int x = 0; x < before.getWidth(); ++x)
        changed += before.getPixelAt (x, 0) != after.getPixelAt (x, 0) ? 1 : 0;

    // Any changed pixel passes; which key changed is not checked.
    EXPECT_GT (changed, 0);
}

//==============================================================================
// The editor drawn without a display. The pictures are compared with what the
// embedded images give when placed at their rectangles over the background.
TEST (Editor, SnapshotShowsThePicturesAtTheirPlaces)
{
    EditorFixture f;
    auto& editor = *f.editor;
    // Drawn at scale 1 with its children, so each snapshot pixel maps one to one onto the editor's
    // 1024 by 530 area.
    auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    ASSERT_EQ (snapshot.getWidth(), 1024);
    ASSERT_EQ (snapshot.getHeight(), 530);

    auto file = juce::File (TAVIK_TEST_OUTPUT_DIR).getChildFile ("editor-snapshot.png");
    // The old file is deleted first, so the size check below can only pass on the PNG written in
    // this run.
    file.deleteFile();
    {
        // Scoped so the stream is flushed and closed before the file size is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
    }
    EXPECT_GT (file.getSize(), 0);

    using namespace TavikImages;
    auto background = embedded (backgroundPanel_png, backgroundPanel_pngSize);
    auto banner = embedded (titleBanner_png, titleBanner_pngSize);
    auto board = embedded (boardPhoto_png, boardPhoto_pngSize);

    // The reference picture is a clear ARGB image with the background at the origin, the banner
    // scaled into 315 by 41 at (14, 28), and the board unscaled at (728, 312).
    juce::Image composed (juce::Image::ARGB, 1024, 530, true);
    {
        juce::Graphics g (composed);
        g.drawImageAt (background, 0, 0);
        g.drawImage (banner, 14, 28, 315, 41, 0, 0, banner.getWidth(), banner.getHeight());
        g.drawImageAt (board, 728, 312);
    }

    // Scaled drawing may round a channel differently by one step.
    const auto nearlySame = [] (juce::Colour a, juce::Colour b)
    {
        // Allows a difference of up to 2 in each channel, alpha included.
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2 && std::abs (a.getAlpha() - b.getAlpha()) <= 2;
    };

    // Counts the pixels in the area, in editor coordinates, that differ beyond that tolerance,
    // reading the reference at the same coordinates.
    const auto countDifferences = [&] (juce::Rectangle<int> area, const juce::Image& reference)
    {
        int differences = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                differences += nearlySame (snapshot.getPixelAt (x, y), reference.getPixelAt (x, y)) ? 0 : 1;

        return differences;
    };

    // Free of controls: the corner above the panel, the banner, the board left of the tune knob.
    EXPECT_EQ (countDifferences ({ 0, 0, 14, 28 }, background), 0);
    // Matching the composed picture as well shows the composition left the plain background
    // untouched in this corner.
    EXPECT_EQ (countDifferences ({ 0, 0, 14, 28 }, composed), 0);
    // Columns 0 to 335 and rows 26 to 70 hold the banner (columns 14 to 328, rows 28 to 68) plus
    // plain background on every side.
    EXPECT_EQ (countDifferences ({ 0, 26, 336, 45 }, composed), 0);
    // 131 pixels wide, from the board's left edge at 728 to the tune knob at 859, and 125 pixels
    // high, from 312 to 436.
    EXPECT_EQ (countDifferences ({ 728, 312, 859 - 728, 125 }, composed), 0);

    // The banner is squeezed to 315 pixels, not drawn at its full 320.
    EXPECT_GT (countDifferences ({ 14, 28, 315, 41 }, background), 0);
    // Since 14 + 315 = 329, the seven columns from 329 to 335, which a full-width banner would
    // cover, must show plain background.
    EXPECT_EQ (countDifferences ({ 329, 28, 7, 41 }, background), 0);

    // The version text: dark pixels in its rectangle, nothing of it outside.
    const juce::Rectangle<int> versionArea (336, 49, 50, 20);
    int darkPixels = 0;

    for (int y = versionArea.getY(); y < versionArea.getBottom(); ++y)
        for (int x = versionArea.getX(); x < versionArea.getRight(); ++x)
            darkPixels += snapshot.getPixelAt (x, y).getPerceivedBrightness() < 0.3f ? 1 : 0;

    // More than 20 pixels below 0.3 perceived brightness must fall inside columns 336 to 385 and
    // rows 49 to 68.
    EXPECT_GT (darkPixels, 20);
    EXPECT_GT (countDifferences (versionArea, background), 0);
    // The strips just above (rows 36 to 48) and below (rows 69 to 71) the text area must show
    // plain background, so the text keeps within its rectangle's height.
    EXPECT_EQ (countDifferences ({ 336, 36, 50, 13 }, background), 0);
    EXPECT_EQ (countDifferences ({ 336, 69, 50, 3 }, background), 0);
}
