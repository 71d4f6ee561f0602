#include "TavikAudioProcessorEditor.h"
#include "TavikImages.h"

namespace
{
    using ControlTable::Art;
    using ControlTable::Kind;
    using ControlTable::Row;
    namespace Colours = ControlTable::Colours;

    juce::Colour colour (juce::uint32 argb)     { return juce::Colour (argb); }

    juce::Font panelFont()
    {
        return juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular");
    }

    juce::Image image (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** The pictures of an image button in its normal, over and down states,
        each drawn at full opacity under one overlay colour. */
    struct ImageButtonArt
    {
        juce::Image normal, over, down;
        juce::uint32 overlay;
    };

    ImageButtonArt imagesFor (Art art)
    {
        using namespace TavikImages;

        switch (art)
        {
            case Art::light:
            {
                auto off = image (ledOff_png, ledOff_pngSize);
                return { off, off, image (ledOn_png, ledOn_pngSize), Colours::transparentWhite };
            }
            case Art::resetPill:
            {
                auto pill = image (resetPill_png, resetPill_pngSize);
                return { pill, pill, pill, Colours::transparentBlack };
            }
            case Art::initPill:
            {
                auto pill = image (initPill_png, initPill_pngSize);
                return { pill, pill, pill, Colours::transparentBlack };
            }
            case Art::modeSwitch:
                return { image (switchUp_png, switchUp_pngSize), {}, image (switchDown_png, switchDown_pngSize),
                         Colours::transparentBlack };
            case Art::none:
                break;
        }

        jassertfalse;
        return {};
    }

    //==============================================================================
    // The settings of each kind of control, applied in the order: tooltip,
    // kind settings, colours. Texts shown on the panel go through
    // juce::translate; component names do not.
    void setUpGroup (juce::GroupComponent& group, const Row& row)
    {
        const auto& d = row.differences;

        if (d.has (ControlTable::textCentredLeft))
            group.setTextLabelPosition (juce::Justification::centredLeft);
        else if (d.has (ControlTable::textCentred))
            group.setTextLabelPosition (juce::Justification::centred);

        const bool small = d.has (ControlTable::smallScheme);
        group.setColour (juce::GroupComponent::outlineColourId, colour (small ? Colours::brown : Colours::blue));
        group.setColour (juce::GroupComponent::textColourId, colour (small ? Colours::darkGreen : Colours::yellow));
    }

    void setUpKnob (juce::Slider& knob, const Row& row)
    {
        const auto& d = row.differences;
        knob.setRange (d.minimum, d.maximum, 1.0);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 12);

        if (d.has (ControlTable::whiteValueText))
            knob.setColour (juce::Slider::textBoxTextColourId, colour (Colours::white));

        knob.setColour (juce::Slider::textBoxOutlineColourId, colour (Colours::transparentWhite));
    }

    void setUpToggle (juce::ToggleButton& toggle, const Row& row)
    {
        const auto& d = row.differences;
        toggle.setButtonText (juce::translate (row.text));

        if (d.has (ControlTable::connectedOnBottom))
            toggle.setConnectedEdges (juce::Button::ConnectedOnBottom);

        if (d.has (ControlTable::startsOn))
            toggle.setToggleState (true, juce::dontSendNotification);

        toggle.setColour (juce::ToggleButton::textColourId, colour (Colours::brown));
    }

    void setUpCombo (juce::ComboBox& combo, const Row& row, juce::ComboBox::Listener& listener)
    {
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centredLeft);
        combo.setTextWhenNothingSelected ({});
        combo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));

        int itemId = 1;

        for (auto& item : juce::StringArray::fromTokens (row.text, "|", {}))
            combo.addItem (juce::translate (item), itemId++);

        combo.addListener (&listener);
    }

    void setUpImageButton (juce::ImageButton& button, const Row& row)
    {
        if (row.text != nullptr)
            button.setButtonText (juce::String (row.text).isEmpty() ? juce::String() : juce::translate (row.text));

        const auto art = imagesFor (row.differences.art);
        button.setImages (false, true, true,
                          art.normal, 1.0f, colour (art.overlay),
                          art.over,   1.0f, colour (art.overlay),
                          art.down,   1.0f, colour (art.overlay),
                          0.0f);
    }

    void setUpLabel (juce::Label& label, const Row& row)
    {
        label.setFont (panelFont());
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::Label::textColourId, colour (row.differences.textColour));
        label.setColour (juce::TextEditor::textColourId, colour (Colours::black));
        label.setColour (juce::TextEditor::backgroundColourId, colour (Colours::transparentBlack));
    }

    void setUpLink (juce::HyperlinkButton& link, const Row& row)
    {
        link.setButtonText (juce::translate (row.text));
        link.setColour (juce::HyperlinkButton::textColourId, colour (Colours::green));
    }

    std::unique_ptr<juce::Component> makeComponent (const Row& row)
    {
        switch (row.kind)
        {
            case Kind::group:       return std::make_unique<juce::GroupComponent> (row.name, juce::translate (row.text));
            case Kind::knob:        return std::make_unique<juce::Slider> (row.name);
            case Kind::toggle:      return std::make_unique<juce::ToggleButton> (row.name);
            case Kind::combo:       return std::make_unique<juce::ComboBox> (row.name);
            case Kind::imageButton: return std::make_unique<juce::ImageButton> (row.name);
            case Kind::label:       return std::make_unique<juce::Label> (row.name, juce::translate (row.text));
            case Kind::link:        return std::make_unique<juce::HyperlinkButton> (row.name, juce::URL (row.tooltip));
        }

        jassertfalse;
        return {};
    }
}

//==============================================================================
TavikAudioProcessorEditor::TavikAudioProcessorEditor (TavikAudioProcessor& p, juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (p),
      valueTreeState (state),
      hardSIDDevice (p.getHardSIDDevice()),
      keyboardComponent (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    for (int i = 0; i < ControlTable::numControls; ++i)
        createControl (i);

    backgroundImage = image (TavikImages::backgroundPanel_png, TavikImages::backgroundPanel_pngSize);
    titleImage      = image (TavikImages::titleBanner_png, TavikImages::titleBanner_pngSize);
    boardImage      = image (TavikImages::boardPhoto_png, TavikImages::boardPhoto_pngSize);

    applyLaterSettings();

    // Display only: it shows the notes that reach the processor and takes no clicks.
    addAndMakeVisible (keyboardComponent);
    keyboardComponent.setBounds (15, 452, 991, 50);
    keyboardComponent.setLowestVisibleKey (11);
    keyboardComponent.setEnabled (false);
    keyboardComponent.setVelocity (1.0f, true);

    setSize (1024, 530);
    startTimerHz (30);
}

TavikAudioProcessorEditor::~TavikAudioProcessorEditor()
{
    controls.deleteAll();
}

void TavikAudioProcessorEditor::createControl (int index)
{
    const auto& row = ControlTable::rows[index];
    auto& owner = controls[(size_t) index];

    owner = makeComponent (row);
    auto& component = *owner;
    addAndMakeVisible (component);

    if (row.tooltip != nullptr)
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component))
            client->setTooltip (juce::translate (row.tooltip));

    switch (row.kind)
    {
        case Kind::group:       setUpGroup (getControl<juce::GroupComponent> (index), row); break;
        case Kind::knob:        setUpKnob (getControl<juce::Slider> (index), row); break;
        case Kind::toggle:      setUpToggle (getControl<juce::ToggleButton> (index), row); break;
        case Kind::combo:       setUpCombo (getControl<juce::ComboBox> (index), row, *this); break;
        case Kind::imageButton: setUpImageButton (getControl<juce::ImageButton> (index), row); break;
        case Kind::label:       setUpLabel (getControl<juce::Label> (index), row); break;
        case Kind::link:        setUpLink (getControl<juce::HyperlinkButton> (index), row); break;
    }

    const auto& b = row.bounds;
    component.setBounds (b.x, b.y, b.width, b.height);
}

/*  Settings made once every control exists, one pass each: the combo boxes'
    first items, the image buttons that flip on each click, the tick colours,
    the black outlines and the blue knob thumbs. */
void TavikAudioProcessorEditor::applyLaterSettings()
{
    const auto forEach = [this] (Kind kind, auto&& apply)
    {
        for (int i = 0; i < ControlTable::numControls; ++i)
            if (ControlTable::rows[i].kind == kind)
                apply (i, ControlTable::rows[i].differences);
    };

    forEach (Kind::combo, [this] (int i, auto&)
    {
        getControl<juce::ComboBox> (i).setSelectedItemIndex (0, juce::sendNotificationAsync);
    });

    forEach (Kind::imageButton, [this] (int i, auto& d)
    {
        if (d.art != Art::light)
            getControl<juce::ImageButton> (i).setClickingTogglesState (true);
    });

    forEach (Kind::toggle, [this] (int i, auto&)
    {
        auto& toggle = getControl<juce::ToggleButton> (i);
        toggle.setColour (juce::ToggleButton::tickColourId, colour (Colours::darkGreen));
        toggle.setColour (juce::ToggleButton::tickDisabledColourId, colour (Colours::blue));
    });

    forEach (Kind::group, [this] (int i, auto& d)
    {
        if (d.has (ControlTable::blackOutlineLater))
            getControl (i).setColour (juce::GroupComponent::outlineColourId, colour (Colours::black));
    });

    forEach (Kind::knob, [this] (int i, auto& d)
    {
        if (! d.has (ControlTable::keepsThumbColour))
            getControl (i).setColour (juce::Slider::thumbColourId, colour (Colours::blue));
    });
}

//==============================================================================
void TavikAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto drawWhole = [&g] (const juce::Image& picture, int x, int y, int width, int height)
    {
        g.setColour (colour (Colours::black));
        g.drawImage (picture, x, y, width, height, 0, 0, picture.getWidth(), picture.getHeight());
    };

    drawWhole (backgroundImage, 0, 0, 1024, 530);
    drawWhole (titleImage, 14, 28, 315, 41);

    g.setColour (colour (Colours::black));
    g.setFont (panelFont());
    g.drawText (juce::translate ("v. 0.9.7"), 336, 49, 50, 20, juce::Justification::centred, true);

    drawWhole (boardImage, 728, 312, 159, 125);
}

void TavikAudioProcessorEditor::resized() {}

void TavikAudioProcessorEditor::timerCallback() {}

void TavikAudioProcessorEditor::comboBoxChanged (juce::ComboBox*) {}
