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

    //==============================================================================
    constexpr bool bindsEveryParameterOnce()
    {
        for (const auto& parameter : parameterTable)
            if (AttachmentTable::indexOfParameter (parameter.id) < 0)
                return false;

        return AttachmentTable::numAttachments == (int) parameterTable.size();
    }

    static_assert (bindsEveryParameterOnce());

    template <typename Attachment>
    struct BindingOf : public ParameterBinding
    {
        template <typename Control>
        BindingOf (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, Control& control)
            : attachment (state, parameterID, control)
        {
        }

        Attachment attachment;
    };

    template <typename Attachment, typename Control>
    std::unique_ptr<ParameterBinding> bind (juce::AudioProcessorValueTreeState& state,
                                            const juce::String& parameterID, juce::Component& control)
    {
        jassert (dynamic_cast<Control*> (&control) != nullptr);
        return std::make_unique<BindingOf<Attachment>> (state, parameterID, static_cast<Control&> (control));
    }

    //==============================================================================
    // The controls the timer drives, by their rows in ControlTable.
    using ControlTable::indexOf;

    constexpr int modeBoxes[]     { indexOf ("legatomode"), indexOf ("noteprioritymode") };
    constexpr int voiceSwitches[] { indexOf ("voice1 toggle button"), indexOf ("voice2 toggle button"),
                                    indexOf ("voice3 toggle button") };
    constexpr int powerLight      { indexOf ("Power_LED") };
    constexpr int voiceLights[]   { indexOf ("Voice1_LED"), indexOf ("Voice2_LED"), indexOf ("Voice3_LED") };
    constexpr auto linkSliders    = LinkTable::sliderIndices();
    constexpr auto linkParameters = LinkTable::voice1ParameterIndices();   // voice 1's, row by row

    constexpr bool allFound()
    {
        for (auto i : modeBoxes)     if (i < 0) return false;
        for (auto i : voiceSwitches) if (i < 0) return false;
        for (auto i : voiceLights)   if (i < 0) return false;
        return powerLight >= 0;
    }

    static_assert (allFound());
}

//==============================================================================
std::unique_ptr<ParameterBinding> makeAttachment (AttachmentTable::Kind kind,
                                                  juce::AudioProcessorValueTreeState& valueTreeState,
                                                  const juce::String& parameterID,
                                                  juce::Component& control)
{
    using State = juce::AudioProcessorValueTreeState;

    switch (kind)
    {
        case AttachmentTable::Kind::slider:   return bind<State::SliderAttachment, juce::Slider> (valueTreeState, parameterID, control);
        case AttachmentTable::Kind::button:   return bind<State::ButtonAttachment, juce::Button> (valueTreeState, parameterID, control);
        case AttachmentTable::Kind::comboBox: return bind<State::ComboBoxAttachment, juce::ComboBox> (valueTreeState, parameterID, control);
    }

    jassertfalse;
    return {};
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

    // Each attachment sets its control to the parameter's value; from here
    // on the controls show the processor's state.
    makeAttachments();

    setSize (1024, 530);
    startTimerHz (30);
}

/*  The attachments go first, while their controls and parameters exist: an
    attachment unhooks itself from its control as it goes. Then the controls
    go in creation order, then the other members, then the bases (the timer
    stops with its base; no tick runs during destruction, which is on the
    message thread too). */
TavikAudioProcessorEditor::~TavikAudioProcessorEditor()
{
    attachments.deleteAll();
    controls.deleteAll();
}

void TavikAudioProcessorEditor::makeAttachments()
{
    constexpr auto controlOfRow = AttachmentTable::controlIndices();

    for (size_t i = 0; i < attachments.size(); ++i)
    {
        const auto& row = AttachmentTable::rows[i];
        attachments[i] = makeAttachment (row.kind, valueTreeState, row.parameterID, getControl (controlOfRow[i]));
    }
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

//==============================================================================
/*  One tick, every 33 ms on the message thread. The processor's flags are
    written on other threads and read here without a lock; a change shows on
    the next tick. Enable states change only on the tick that sees a flag
    change; a light set to the state it has already does not repaint. */
void TavikAudioProcessorEditor::timerCallback()
{
    const auto status = hardSIDDevice->getStatus();
    auto& p = tavikProcessor();

    followPolyMode (p.polyMode.load (std::memory_order_relaxed));
    followLink (p.linkEnabled.load (std::memory_order_relaxed));
    assignLinkCopyHandlers();
    showLights (status);
}

TavikAudioProcessor& TavikAudioProcessorEditor::tavikProcessor() const noexcept
{
    return static_cast<TavikAudioProcessor&> (processor);
}

/*  Poly mode spreads notes over the voices, so play mode and note priority do
    not apply and every voice must be on: the switches are forced on (each
    one that turns on clicks, so its attachment switches the voice on) and
    locked. Leaving poly mode unlocks them and changes no value. */
void TavikAudioProcessorEditor::followPolyMode (bool polyMode)
{
    if (polyMode == lastPolyMode)
        return;

    lastPolyMode = polyMode;

    if (polyMode)
    {
        for (auto i : modeBoxes)
            getControl (i).setEnabled (false);

        for (auto i : voiceSwitches)
            getControl<juce::Button> (i).setToggleState (true, juce::sendNotification);

        for (auto i : voiceSwitches)
            getControl (i).setEnabled (false);
    }
    else
    {
        for (auto i : modeBoxes)
            getControl (i).setEnabled (true);

        for (auto i : voiceSwitches)
            getControl (i).setEnabled (true);
    }
}

/*  While link is on, voices 2 and 3 take their values from voice 1, so their
    sliders are locked. Nothing is copied here: the copy handlers do that on
    the next change of a voice-1 slider. */
void TavikAudioProcessorEditor::followLink (bool linkOn)
{
    if (linkOn == lastLinkState)
        return;

    lastLinkState = linkOn;

    for (const auto& sliders : linkSliders)
    {
        getControl (sliders[1]).setEnabled (! linkOn);
        getControl (sliders[2]).setEnabled (! linkOn);
    }
}

void TavikAudioProcessorEditor::assignLinkCopyHandlers()
{
    assignLinkCopyHandlers (std::make_index_sequence<LinkTable::numRows>());
}

/*  A fresh handler on each voice-1 slider, row by row. Each captures only the
    editor pointer (its row is a constant of its type), so std::function keeps
    it in its own small buffer: assigning one allocates nothing. */
template <size_t... rows>
void TavikAudioProcessorEditor::assignLinkCopyHandlers (std::index_sequence<rows...>)
{
    const auto assign = [this] (auto row)
    {
        auto handler = [this] { copyToLinkedSliders (decltype (row)::value); };
        static_assert (sizeof (handler) == sizeof (this) && std::is_trivially_copyable_v<decltype (handler)>,
                       "a link copy handler must fit std::function's small buffer");

        getControl<juce::Slider> (linkSliders[decltype (row)::value][0]).onValueChange = handler;
    };

    (assign (std::integral_constant<size_t, rows>()), ...);
}

/*  Runs on the message thread after each notified change of a voice-1
    slider: by hand, or by its attachment following the parameter. The
    linked sliders show the value at once; their attachments pass it on to
    the parameters when the asynchronous notification arrives. A value that a
    state load, a program change or an init put into the parameter is never
    copied: the loaded voices 2 and 3 stand as they were saved. */
void TavikAudioProcessorEditor::copyToLinkedSliders (size_t linkRow)
{
    if (! lastLinkState || tavikProcessor().cameFromWholeState (linkParameters[linkRow]))
        return;

    const auto& sliders = linkSliders[linkRow];
    auto& voice1 = getControl<juce::Slider> (sliders[0]);

    getControl<juce::Slider> (sliders[1]).setValue (voice1.getValue(), juce::sendNotificationAsync);
    getControl<juce::Slider> (sliders[2]).setValue (voice1.getValue(), juce::sendNotificationAsync);
}

/*  A ready device: the power light shows MIDI activity and each voice light
    its voice's trigger. Otherwise only the power light changes: it blinks
    with a period of 4 x status + 10 ticks, lit for the last 5, so the length
    of the dark pause tells the fault. */
void TavikAudioProcessorEditor::showLights (HardSIDDevice::Status status)
{
    const auto light = [this] (int index, bool lit)
    {
        getControl<juce::Button> (index).setState (lit ? juce::Button::buttonDown : juce::Button::buttonNormal);
    };

    if (status != HardSIDDevice::ready)
    {
        const int s = (int) status;
        light (powerLight, blinkCounter > 4 * s + 4);

        if (++blinkCounter == 4 * s + 10)
            blinkCounter = 0;

        return;
    }

    auto& p = tavikProcessor();
    light (powerLight, p.midiActivity.load (std::memory_order_relaxed));

    for (int v = 0; v < TavikAudioProcessor::numVoices; ++v)
        light (voiceLights[v], p.voiceTriggered[v].load (std::memory_order_relaxed));
}

void TavikAudioProcessorEditor::comboBoxChanged (juce::ComboBox*) {}
