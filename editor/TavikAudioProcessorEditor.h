#pragma once

#include "TavikAudioProcessor.h"
#include "ControlTable.h"

#include <array>
#include <memory>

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

//==============================================================================
/**
    The synthesizer's panel: a fixed 1024 x 530 window with the 92 controls of
    ControlTable, a display-only keyboard and three pictures. It changes the
    processor only through its controls' parameter bindings.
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

    juce::AudioProcessorValueTreeState& valueTreeState;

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
