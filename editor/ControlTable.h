/*
 * Describes every panel control as a compile-time table that the editor reads in one loop,
 * creating, styling and placing the control at each index. A row's differences are written as
 * sums: single Trait flags and the range, textColour and art builders each make a Differences with
 * one field set, and operator+ merges them field by field. indexOf turns a component name into its
 * row index at compile time, which is how the link table and the editor's timer find their
 * sliders, switches and lights. A name not in the table yields -1, which their static_asserts
 * reject. The row index is also the control's slot in the editor's controls array.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

/*
    The panel's 92 controls as data: one row per control, in creation order,
    which is also their z-order (later rows on top) and the order in which the
    editor deletes them.

    A row holds the control's kind, component name, text, tooltip and bounds,
    and only what differs from its kind's usual settings. The editor turns
    each row into a stock JUCE component; every text and tooltip passes
    through juce::translate there.
*/
namespace ControlTable
{
    /** The ARGB colours of the panel. */
    namespace Colours
    {
        // ARGB values passed straight to juce::Colour; the top byte is alpha, so every entry
        // except the two transparent ones is fully opaque.
        constexpr juce::uint32 brown            = 0xffa52a2a;
        constexpr juce::uint32 darkGreen        = 0xff239a0f;
        constexpr juce::uint32 blue             = 0xff0000ff;
        constexpr juce::uint32 yellow           = 0xffffff00;
        constexpr juce::uint32 black            = 0xff000000;
        constexpr juce::uint32 white            = 0xffffffff;
        // Alpha zero: as an image overlay it leaves the picture as drawn, and as a knob's text-box
        // outline it hides the outline.
        constexpr juce::uint32 transparentWhite = 0x00ffffff;
        // Used as the overlay of the pill and switch pictures and as the background of a label's
        // text editor, where it likewise draws nothing.
        constexpr juce::uint32 transparentBlack = 0x00000000;
        constexpr juce::uint32 green            = 0xff008000;
    }

    // Chooses the component makeComponent builds and the setUp function createControl calls;
    // makeComponent asserts on a value outside these seven.
    enum class Kind
    {
        group,          // juce::GroupComponent
        // The range comes from the row's minimum and maximum with a step of 1, as a rotary knob
        // with its value box below.
        knob,           // juce::Slider
        toggle,         // juce::ToggleButton
        // Its items come from splitting text at '|', with IDs numbered from 1 in order; the first
        // item is selected once every control exists.
        combo,          // juce::ComboBox
        // Needs an Art other than none: imagesFor asserts on none and returns empty pictures.
        imageButton,    // juce::ImageButton
        // Drawn in the panel font, never editable, in the colour given by the row's textColour.
        label,          // juce::Label
        // The tooltip column is also the URL the button opens.
        link            // juce::HyperlinkButton
    };

    /** The pictures an image button shows. */
    enum class Art
    {
        // The default; rows that are not image buttons leave it as it is.
        none,
        // The only art whose buttons do not toggle on click; the timer lights them by setting the
        // button state to down.
        light,          // unlit lamp, lit while held down
        // The same picture serves the normal, over and down states; clicking flips the button's
        // toggle state.
        resetPill,
        // Works like resetPill, with its own picture.
        initPill,
        // Its over picture is left empty, so only the normal and down pictures are set.
        modeSwitch      // lever up, lever down while on
    };

    /** Flags of a row's differences from its kind's settings. */
    enum Trait : unsigned
    {
        // setUpGroup tests only this flag: a group without it gets the blue outline and yellow
        // text, whatever else is set.
        smallScheme        = 1u << 0,   // group: brown outline, dark green text
        // No setup code tests this flag; its colours are simply what a group gets without
        // smallScheme.
        largeScheme        = 1u << 1,   // group: blue outline, yellow text
        // Applied in applyLaterSettings after the scheme's outline has been set, so black replaces
        // it; the text keeps the scheme's colour.
        blackOutlineLater  = 1u << 2,   // group: outline turned black once every control exists
        // Checked before textCentred, so a group with both flags is centred-left; with neither it
        // keeps JUCE's default position.
        textCentredLeft    = 1u << 3,   // group: text position centred-left
        textCentred        = 1u << 4,   // group: text position centred
        // Changes only the text-box text; the knob's thumb still turns blue later unless
        // keepsThumbColour is also set.
        whiteValueText     = 1u << 5,   // knob: white text-box text
        // Every knob without it gets a blue thumb in applyLaterSettings; in the table only the
        // tune knob carries it.
        keepsThumbColour   = 1u << 6,   // knob: keeps the look's thumb colour
        // Passed to setConnectedEdges; in the table every voice-1 waveform toggle and bend1 carry
        // it.
        connectedOnBottom  = 1u << 7,   // toggle: joined to the button below it
        // Set with dontSendNotification, so no listener hears it; the attachments made after all
        // controls exist then set the toggle from the parameter.
        startsOn           = 1u << 8    // toggle: on until its parameter says otherwise
    };

    /** What a row changes from its kind's settings. */
    struct Differences
    {
        // Bitwise OR of Trait flags; test one with has.
        unsigned traits = 0;
        // Both stay zero unless range was added; only knob setup reads them.
        double minimum = 0, maximum = 0;    // knob range, step 1
        // Read only by setUpLabel, as the label's text colour.
        juce::uint32 textColour = 0;        // label text colour
        // Read only for image buttons, to pick their pictures.
        Art art = Art::none;

        // The constexpr constructors let the rows array, and the sums inside it, be built at
        // compile time.
        constexpr Differences() = default;
        // Not explicit, so a lone Trait such as startsOn fills the differences column directly.
        constexpr Differences (Trait t) : traits (t) {}
        constexpr Differences (unsigned t, double lo, double hi, juce::uint32 colour, Art a)
            : traits (t), minimum (lo), maximum (hi), textColour (colour), art (a) {}

        // True when any bit of t is set in traits.
        constexpr bool has (Trait t) const noexcept   { return (traits & t) != 0; }
    };

    // Merges two partial Differences: flags and colours are ORed, bounds are added, and the first
    // non-none art is kept. Each builder leaves its other fields zero, so nothing is lost; for
    // example range (-4, 4) + whiteValueText gives traits 32 (1 << 5), minimum -4 and maximum 4.
    constexpr Differences operator+ (Differences a, Differences b)
    {
        return { a.traits | b.traits,
                 a.minimum + b.minimum, a.maximum + b.maximum,
                 a.textColour | b.textColour,
                 a.art != Art::none ? a.art : b.art };
    }

    // Without this overload, two unscoped Trait values would add as integers, giving an unsigned
    // that no Differences constructor accepts. Here they are ORed instead, so smallScheme +
    // smallScheme stays smallScheme and does not carry into the next bit.
    constexpr Differences operator+ (Trait a, Trait b) { return Differences (a) + Differences (b); }

    // Each builder sets one field and zeroes the rest, so any number of them combine with
    // operator+.
    constexpr Differences range (double minimum, double maximum)  { return { 0, minimum, maximum, 0, Art::none }; }
    // Takes an opaque ARGB value as written in Colours.
    constexpr Differences textColour (juce::uint32 argb)          { return { 0, 0, 0, argb, Art::none }; }
    // Picks the pictures; in a sum, the first non-none art wins.
    constexpr Differences art (Art a)                              { return { 0, 0, 0, 0, a }; }

    // A pixel rectangle inside the 1024 by 530 editor; createControl passes it unchanged to
    // setBounds.
    struct Bounds
    {
        int x, y, width, height;
    };

    // One control. The rows live in a constexpr array, so every pointer must refer to a string
    // with static storage, such as a literal.
    struct Row
    {
        Kind kind;
        // Also the key for indexOf, so renaming a control means changing every lookup of the old
        // name; the compile-time checks catch any lookup left behind.
        const char* name;       // component name, never translated
        // Group, toggle, label, link and combo texts pass through juce::translate; an image
        // button's empty text stays empty without translation.
        const char* text;       // group, toggle and label text; combo items split by '|';
                                // image buttons: their button text (nullptr keeps the component name)
        const char* tooltip;    // nullptr: none
        Bounds bounds;
        // Written {} when the row keeps its kind's settings.
        Differences differences;
    };

    // Marks unused text and tooltip cells; createControl sets no tooltip when the cell is null.
    constexpr const char* none = nullptr;

    // The row numbered n in the comments has index n - 1: indexOf ("Power_LED") returns 74.
    inline constexpr Row rows[] =
    {
        //      kind               component name             text                   tooltip                                          bounds                    differences
        /*  1 */ { Kind::group,       "cent group",             "Cen",                 none,                                          { 225,  82,   52, 204 }, smallScheme + textCentredLeft },
        /*  2 */ { Kind::group,       "voice group",            "Voice",               none,                                          {  10,  72,   90, 218 }, largeScheme },
        /*  3 */ { Kind::knob,        "octave1 slider",         none,                  "Octave1 Up/Down (CC78)\n",                    { 103,  90,   66,  66 }, range (-4, 4) + whiteValueText },
        /*  4 */ { Kind::group,       "octave group",           "Oct",                 none,                                          { 109,  82,   52, 204 }, smallScheme + textCentredLeft },
        /*  5 */ { Kind::group,       "tone group",             "Tone",                none,                                          { 100,  72,  187, 218 }, largeScheme + blackOutlineLater },
        /*  6 */ { Kind::group,       "semi group",             "Sem",                 none,                                          { 167,  82,   52, 204 }, smallScheme + textCentredLeft },
        /*  7 */ { Kind::knob,        "semi1 slider",           none,                  "Semitone1 Up/Down (CC79)\n",                  { 161,  90,   66,  66 }, range (-12, 12) },
        /*  8 */ { Kind::knob,        "cent1 slider",           none,                  "Cent1 Up/Down (CC70)\n",                      { 219,  90,   66,  66 }, range (-100, 100) },
        /*  9 */ { Kind::knob,        "attack1 slider",         none,                  "Attack 1 (CC73)",                             { 289,  90,   66,  66 }, range (0, 15) },
        /* 10 */ { Kind::knob,        "decay1 slider",          none,                  "Decay 1 (CC75)",                              { 349,  90,   66,  66 }, range (0, 15) },
        /* 11 */ { Kind::knob,        "sustain1 slider",        none,                  "Sustain 1 (CC76)",                            { 409,  90,   66,  66 }, range (0, 15) },
        /* 12 */ { Kind::group,       "sound group",            "Sound",               none,                                          { 287,  72,  252, 218 }, largeScheme + blackOutlineLater + textCentredLeft },
        /* 13 */ { Kind::knob,        "release1 slider",        none,                  "Release 1 (CC72)",                            { 469,  90,   66,  66 }, range (0, 15) },
        /* 14 */ { Kind::group,       "release group",          "R",                   none,                                          { 476,  82,   52, 204 }, smallScheme + textCentred },
        /* 15 */ { Kind::group,       "sustain group",          "S",                   none,                                          { 416,  82,   52, 204 }, smallScheme + textCentred },
        /* 16 */ { Kind::group,       "decay group",            "D",                   none,                                          { 356,  82,   52, 204 }, smallScheme + textCentred },
        /* 17 */ { Kind::group,       "attack group",           "A",                   none,                                          { 296,  82,   52, 204 }, smallScheme + textCentred },
        /* 18 */ { Kind::knob,        "decay2 slider",          none,                  "Decay 2 (CC21)",                              { 349, 152,   66,  66 }, range (0, 15) },
        /* 19 */ { Kind::group,       "pulsewidh group",        "Pulse",               none,                                          { 539,  72,   60, 218 }, largeScheme + blackOutlineLater },
        /* 20 */ { Kind::knob,        "pulsew1 slider",         none,                  "Pulse width 1 (CC77)",                        { 536,  90,   66,  66 }, range (1, 4094) },
        /* 21 */ { Kind::group,       "control group",          "Control",             none,                                          { 380, 296,  631, 148 }, largeScheme + blackOutlineLater },
        /* 22 */ { Kind::group,       "waveform group",         "Waveform",            none,                                          { 600,  72,  410, 218 }, largeScheme + blackOutlineLater },
        /* 23 */ { Kind::group,       "filter group",           "Filter",              none,                                          {   8, 296,  372, 148 }, largeScheme + blackOutlineLater },
        /* 24 */ { Kind::knob,        "sidvolume slider",       none,                  "SID-Volume (CC7)",                            { 574, 300,   66,  66 }, range (0, 15) },
        /* 25 */ { Kind::knob,        "octave2 slider",         none,                  "Octave2 Up/Down (CC85)\n",                    { 103, 152,   66,  66 }, range (-4, 4) },
        /* 26 */ { Kind::knob,        "octave3 slider",         none,                  "Octave3 Up/Down (CC88)\n",                    { 103, 212,   66,  66 }, range (-4, 4) },
        /* 27 */ { Kind::knob,        "semi2 slider",           none,                  "Semitone2 Up/Down (CC86)\n",                  { 161, 152,   66,  66 }, range (-12, 12) },
        /* 28 */ { Kind::knob,        "semi3 slider",           none,                  "Semitone3 Up/Down (CC89)\n",                  { 161, 212,   66,  66 }, range (-12, 12) },
        /* 29 */ { Kind::knob,        "cent2 slider",           none,                  "Cent2 Up/Down (CC87)\n",                      { 219, 152,   66,  66 }, range (-100, 100) },
        /* 30 */ { Kind::knob,        "cent3 slider",           none,                  "Cent3 Up/Down (CC90)\n",                      { 219, 212,   66,  66 }, range (-100, 100) },
        /* 31 */ { Kind::knob,        "attack2 slider",         none,                  "Attack 2 (CC20)",                             { 289, 152,   66,  66 }, range (0, 15) },
        /* 32 */ { Kind::knob,        "attack3 slider",         none,                  "Attack 3 (CC25)",                             { 289, 212,   66,  66 }, range (0, 15) },
        /* 33 */ { Kind::knob,        "decay3 slider",          none,                  "Decay 3 (CC26)",                              { 349, 212,   66,  66 }, range (0, 15) },
        /* 34 */ { Kind::knob,        "sustain2 slider",        none,                  "Sustain 2 (CC22)",                            { 409, 152,   66,  66 }, range (0, 15) },
        /* 35 */ { Kind::knob,        "sustain3 slider",        none,                  "Sustain 3 (CC27)",                            { 409, 212,   66,  66 }, range (0, 15) },
        /* 36 */ { Kind::knob,        "release2 slider",        none,                  "Release 2 (CC23)",                            { 469, 152,   66,  66 }, range (0, 15) },
        /* 37 */ { Kind::knob,        "release3 slider",        none,                  "Release 3 (CC28)",                            { 469, 212,   66,  66 }, range (0, 15) },
        /* 38 */ { Kind::knob,        "pulsew2 slider",         none,                  "Pulse width 2 (CC24)",                        { 536, 152,   66,  66 }, range (1, 4094) },
        /* 39 */ { Kind::knob,        "pulsew3 slider",         none,                  "Pulse width 3 (CC29)",                        { 536, 212,   66,  66 }, range (1, 4094) },
        /* 40 */ { Kind::toggle,      "Vel2Vol button",         "Vel2Vol",             "maps Velocity to Volume",                     { 637, 308,   66,  30 }, {} },
        /* 41 */ { Kind::combo,       "legatomode",             "Retrigger|Legato|Last Step", "play mode",                            { 401, 360,  150,  24 }, {} },
        /* 42 */ { Kind::combo,       "noteprioritymode",       "Last Note|High Note|Low Note", "note priority",                      { 401, 400,  150,  24 }, {} },
        /* 43 */ { Kind::link,        TAVIK_MAKER_DOMAIN,       TAVIK_MAKER_DOMAIN,    TAVIK_MAKER_WEBSITE,                           { 893, 506,  150,  24 }, {} },   // opens the address it shows as tooltip
        /* 44 */ { Kind::toggle,      "Filer1 toggle button",   "1",                   "Voice 1 to Filter",                           { 204, 331,   66,  30 }, {} },
        /* 45 */ { Kind::toggle,      "Filter2 toggle button",  "2",                   "Voice 2 to Filter",                           { 148, 331,   66,  30 }, {} },
        /* 46 */ { Kind::toggle,      "3off toggle button",     "3off",                "Mute Voice 3",                                {  16, 381,   66,  30 }, {} },
        /* 47 */ { Kind::toggle,      "Filter3 toggle button",  "3",                   "Voice 3 to Filter",                           {  82, 331,   66,  30 }, {} },
        /* 48 */ { Kind::toggle,      "FilterIn toggle button", "in",                  "extern In",                                   {  16, 331,   66,  30 }, {} },
        /* 49 */ { Kind::toggle,      "lowpass toggle button",  "LP",                  "Low Pass",                                    { 204, 381,   66,  30 }, {} },
        /* 50 */ { Kind::toggle,      "high pass toggle button", "HP",                 "High Pass",                                   {  82, 381,   66,  30 }, {} },
        /* 51 */ { Kind::toggle,      "band pass toggle button", "BP",                 "Band Pass",                                   { 148, 381,   66,  30 }, {} },
        /* 52 */ { Kind::toggle,      "scale toggle button",    "scale",               "scales filterfreq. to 0-71",                  { 310, 381,   70,  30 }, {} },
        /* 53 */ { Kind::knob,        "cutoff slider",          none,                  "Cutoff (CC74)",                               { 250, 372,   66,  66 }, range (0, 2047) },
        /* 54 */ { Kind::knob,        "resonance slider",       none,                  "Resonance (CC71)\n",                          { 250, 300,   66,  66 }, range (0, 15) },
        /* 55 */ { Kind::toggle,      "noise1 toggle button",   "Noise",               none,                                          { 616, 102,   66,  30 }, connectedOnBottom },
        /* 56 */ { Kind::toggle,      "noise2 toggle button",   "Noise",               none,                                          { 616, 164,   66,  30 }, {} },
        /* 57 */ { Kind::toggle,      "noise3 toggle button",   "Noise",               none,                                          { 616, 224,   66,  30 }, {} },
        /* 58 */ { Kind::toggle,      "pulse1 toggle button",   "Pulse",               none,                                          { 686, 102,   66,  30 }, connectedOnBottom },
        /* 59 */ { Kind::toggle,      "pulse2 toggle button",   "Pulse",               none,                                          { 686, 164,   66,  30 }, {} },
        /* 60 */ { Kind::toggle,      "pulse3 toggle button",   "Pulse",               none,                                          { 686, 224,   66,  30 }, {} },
        /* 61 */ { Kind::toggle,      "saw1 toggle button",     "Saw",                 none,                                          { 756, 102,   66,  30 }, connectedOnBottom },
        /* 62 */ { Kind::toggle,      "saw2 toggle button",     "Saw",                 none,                                          { 756, 164,   66,  30 }, {} },
        /* 63 */ { Kind::toggle,      "saw3 toggle button",     "Saw",                 none,                                          { 756, 224,   66,  30 }, {} },
        /* 64 */ { Kind::toggle,      "tria1 toggle button",    "Tria",                none,                                          { 816, 102,   66,  30 }, connectedOnBottom },
        /* 65 */ { Kind::toggle,      "tria2 toggle button",    "Tria",                none,                                          { 816, 164,   66,  30 }, {} },
        /* 66 */ { Kind::toggle,      "tria3 toggle button",    "Tria",                none,                                          { 816, 224,   66,  30 }, {} },
        /* 67 */ { Kind::toggle,      "ringmod1 toggle button", "Ring.",               none,                                          { 876, 102,   66,  30 }, connectedOnBottom },
        /* 68 */ { Kind::toggle,      "ringmod2 toggle button", "Ring.",               none,                                          { 876, 164,   66,  30 }, {} },
        /* 69 */ { Kind::toggle,      "ringmod3 toggle button", "Ring.",               none,                                          { 876, 224,   66,  30 }, {} },
        /* 70 */ { Kind::toggle,      "syn1 toggle button",     "Sync.",               none,                                          { 936, 102,   66,  30 }, connectedOnBottom },
        /* 71 */ { Kind::toggle,      "sync2 toggle button",    "Sync.",               none,                                          { 936, 164,   66,  30 }, {} },
        /* 72 */ { Kind::toggle,      "sync3 toggle button",    "Sync.",               none,                                          { 936, 224,   66,  30 }, {} },
        /* 73 */ { Kind::toggle,      "voice2 toggle button",   "2",                   "Voice 2 On/Off",                              {  22, 162,   33,  30 }, startsOn },
        /* 74 */ { Kind::toggle,      "voice3 toggle button",   "3",                   "Voice 3 On/Off",                              {  22, 222,   33,  30 }, startsOn },
        /* 75 */ { Kind::imageButton, "Power_LED",              "",                    "midi-activity and  blinks when error-status", { 962,  30,   40,  40 }, art (Art::light) },
        /* 76 */ { Kind::combo,       "midichannel",            "all|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16", "MIDI channel",         { 401, 320,  150,  24 }, {} },
        /* 77 */ { Kind::toggle,      "link button",            "link",                "link gui elements",                           { 918, 397,   66,  30 }, {} },
        /* 78 */ { Kind::toggle,      "voice1 toggle button",   "1",                   "Voice 1 On/Off",                              {  22, 102,   33,  30 }, startsOn },
        /* 79 */ { Kind::imageButton, "reset button",           none,                  "SID reset",                                   { 916, 320,   70,  25 }, art (Art::resetPill) },
        /* 80 */ { Kind::group,       "keyboard group",         "Keyboard",            none,                                          {   8, 440, 1004,  68 }, largeScheme + blackOutlineLater },
        /* 81 */ { Kind::knob,        "pitchbend slider",       none,                  "Pitchbend",                                   { 574, 372,   66,  66 }, range (-8191, 8191) },
        /* 82 */ { Kind::imageButton, "init button",            "reset button",        "Init +reset",                                 { 916, 360,   70,  25 }, art (Art::initPill) },
        /* 83 */ { Kind::toggle,      "bend1 toggle button",    "Bend1",               "Assign Voice1 to Pitchbend",                  { 636, 340,   66,  30 }, startsOn + connectedOnBottom },
        /* 84 */ { Kind::toggle,      "bend2 toggle button",    "Bend2",               "Assign Voice2 to Pitchbend",                  { 636, 372,   66,  30 }, startsOn },
        /* 85 */ { Kind::toggle,      "bend3 toggle button",    "Bend3",               "Assign Voice3 to Pitchbend",                  { 636, 404,   66,  30 }, startsOn },
        /* 86 */ { Kind::imageButton, "mode button",            none,                  none,                                          { 416,   4,   70,  70 }, art (Art::modeSwitch) },
        /* 87 */ { Kind::label,       "mono label",             "Mono Mode",           none,                                          { 484,  28,   80,  24 }, textColour (Colours::blue) },
        /* 88 */ { Kind::label,       "poly label",             "Poly Mode\n",         none,                                          { 484,  49,   80,  24 }, textColour (Colours::brown) },
        /* 89 */ { Kind::imageButton, "Voice1_LED",             "",                    "blink on trigger Voice1",                     {  60, 100,   30,  30 }, art (Art::light) },
        /* 90 */ { Kind::imageButton, "Voice2_LED",             "",                    "blink on trigger Voice2",                     {  60, 160,   30,  30 }, art (Art::light) },
        /* 91 */ { Kind::imageButton, "Voice3_LED",             "",                    "blink on trigger Voice13",                    {  60, 220,   30,  30 }, art (Art::light) },
        /* 92 */ { Kind::knob,        "tune slider",            none,                  "tune the TAVIK",                              { 859, 310,   55,  55 }, range (-100, 100) + keepsThumbColour },
    };

    // The editor's constructor creates the controls for indices 0 to numControls - 1, in order.
    constexpr int numControls = (int) std::size (rows);
    // Pins the count, so adding or removing a row fails to compile until this number is changed
    // with it.
    static_assert (numControls == 92);

    /** The row of the control with this component name, or -1. */
    constexpr int indexOf (std::string_view name)
    {
        // A linear scan in table order, so with duplicate names the first row wins; in constant
        // expressions the scan runs at compile time.
        for (int i = 0; i < numControls; ++i)
            if (name == rows[i].name)
                return i;

        // Not found; the editor and the link table check their lookups against this value in
        // static_asserts.
        return -1;
    }
}
