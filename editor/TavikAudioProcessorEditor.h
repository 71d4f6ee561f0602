#pragma once

#include "TavikAudioProcessor.h"
#include "AttachmentTable.h"
#include "LinkTable.h"

#include <array>
#include <memory>
#include <utility>

/** Owning pointers that are deleted first to last, the order in which they
    were filled (a plain array of unique_ptrs would go last to first). */
template <typename Object, size_t count>
class OwnersInOrder
{
public:
    OwnersInOrder() = default;
    ~OwnersInOrder()                                        { deleteAll(); }

    void deleteAll()
    {
        for (auto& owner : owners)
            owner.reset();
    }

    std::unique_ptr<Object>& operator[] (size_t index)             { return owners[index]; }
    const std::unique_ptr<Object>& operator[] (size_t index) const { return owners[index]; }

    static constexpr size_t size() noexcept                 { return count; }

private:
    std::array<std::unique_ptr<Object>, count> owners;

    JUCE_DECLARE_NON_COPYABLE (OwnersInOrder)
};

/** One parameter attachment, whatever its kind: the editor owns its 70
    attachments through this base. */
class ParameterBinding
{
public:
    virtual ~ParameterBinding() = default;
};

/** The attachment of `kind` for the parameter `parameterID` and `control`,
    which must be a juce::Slider, juce::Button or juce::ComboBox as the kind
    says. Holds no inner attachment when the ID is unknown. */
std::unique_ptr<ParameterBinding> makeAttachment (AttachmentTable::Kind kind,
                                                  juce::AudioProcessorValueTreeState& valueTreeState,
                                                  const juce::String& parameterID,
                                                  juce::Component& control);

//==============================================================================
/**
    The synthesizer's panel: a fixed 1024 x 530 window with the 92 controls of
    ControlTable, a display-only keyboard and three pictures. It changes the
    processor only through its controls' parameter attachments (AttachmentTable).

    Its 30 Hz timer, on the message thread, reads the processor's flags
    without a lock and follows them: poly mode disables the play-mode and
    note-priority boxes and forces the voice switches on; link disables the
    voice-2 and voice-3 sliders of LinkTable while copy handlers on the
    voice-1 sliders carry every change over to them, except a value that a
    state load, a program change or an init set, which stays as it came; the
    lights show MIDI activity and triggered voices, or blink out the device's
    fault.
*/
class TavikAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::Timer,
                                  public juce::ComboBox::Listener
{
public:
    TavikAudioProcessorEditor (TavikAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TavikAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** The control made from row `index` of ControlTable::rows. */
    juce::Component& getControl (int index) const noexcept  { return *controls[(size_t) index]; }

    template <typename ComponentType>
    ComponentType& getControl (int index) const noexcept    { return static_cast<ComponentType&> (getControl (index)); }

    juce::MidiKeyboardComponent& getKeyboard() noexcept      { return keyboardComponent; }

private:
    void createControl (int index);
    void applyLaterSettings();
    void makeAttachments();

    TavikAudioProcessor& tavikProcessor() const noexcept;
    void followPolyMode (bool polyMode);
    void followLink (bool linkOn);
    void assignLinkCopyHandlers();
    template <size_t... rows> void assignLinkCopyHandlers (std::index_sequence<rows...>);
    void copyToLinkedSliders (size_t linkRow);
    void showLights (HardSIDDevice::Status status);

    juce::AudioProcessorValueTreeState& valueTreeState;

    // Row order of AttachmentTable; destroyed first, row 1 to 70.
    OwnersInOrder<ParameterBinding, AttachmentTable::numAttachments> attachments;

    juce::TooltipWindow tooltipWindow { nullptr, 700 };
    HardSIDDevice* hardSIDDevice;
    int blinkCounter = 0;
    bool lastLinkState = false;
    bool lastPolyMode = false;
    juce::MidiKeyboardComponent keyboardComponent;

    OwnersInOrder<juce::Component, ControlTable::numControls> controls;

    juce::Image backgroundImage, titleImage, boardImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavikAudioProcessorEditor)
};
