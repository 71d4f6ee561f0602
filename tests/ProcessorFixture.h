#pragma once

#include "ChipFixture.h"
#include "TavikAudioProcessor.h"

#include <memory>

/*
    A processor on a stand-in driver that reports no device: the write thread
    never starts, so every register write stays in the queue where the tests
    read it, and the chip reset makes no 300 ms pause.
*/
class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HardSIDStandin_Restore();
        HardSIDStandin_SetDeviceCount (0);
        processor = std::make_unique<TavikAudioProcessor>();
        processor->prepareToPlay (44100.0, 512);
        markWrites();
    }

    void TearDown() override
    {
        processor.reset();
        HardSIDStandin_Restore();
    }

    HardSIDDevice& device() { return *processor->getHardSIDDevice(); }

    /** Forget the writes queued so far. */
    void markWrites() { marked = pendingWrites (device()).size(); }

    /** The writes queued since the last mark; marks again. */
    std::vector<RegWrite> newWrites()
    {
        auto writes = writesAfter (device(), marked);
        markWrites();
        return writes;
    }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor->apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** Sets a parameter the way a host or the editor does. */
    void setParameter (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** The parameter's value in its own range, as the parameter stores it. */
    float parameterValue (const char* id)
    {
        auto* p = dynamic_cast<RecordedParameter*> (&parameter (id));
        return p != nullptr ? p->get() : std::numeric_limits<float>::quiet_NaN();
    }

    std::unique_ptr<TavikAudioProcessor> processor;
    size_t marked = 0;
};
