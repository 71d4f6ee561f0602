// The layout of our VST 2.4 interface layer, checked against the binary
// interface that 64-bit hosts on Linux and Windows build against: structure
// sizes and field offsets, and the numbers of the opcodes, flags and
// constants that JUCE's VST2 wrapper and hosting code use.
#include <gtest/gtest.h>

#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <pluginterfaces/vst2.x/vstfxstore.h>

#include <cstddef>
#include <vector>

namespace
{
// One check for one figure: a label for the failure message, the value measured from the headers,
// and the value the 64-bit ABI requires.
struct Figure
{
    // Filled by the stringizing macros below, so it always points to a string literal and the
    // struct owns nothing.
    const char* name;
    // Widened to long long so that sizes and offsets (size_t), enumerators and negative constants
    // such as kSpeakerArrUserDefined (-2) are all compared as one signed type.
    long long actual;
    // Written as a plain integer literal in each test, so a mismatch report shows the required
    // number next to the measured one.
    long long expected;
};

// Each test builds its whole list of figures in one braced initializer and hands it here, so
// adding a check means adding one macro line to that list.
void expectFigures (const std::vector<Figure>& figures)
{
    // EXPECT_EQ rather than ASSERT_EQ, so every mismatch in a list is reported in the same run,
    // each tagged with its name; an empty list passes.
    for (const auto& f : figures)
        EXPECT_EQ (f.actual, f.expected) << f.name;
}

// Stringizing builds labels such as "AEffect::magic"; field may be a nested member path like
// content.data.size, which appears verbatim in the label.
#define TAVIK_OFFSET(type, field, expected) Figure { #type "::" #field, (long long) offsetof (type, field), expected }
// The size is taken from the complete type, so it includes any trailing padding the compiler adds,
// not just the sum of the fields.
#define TAVIK_SIZE(type, expected)          Figure { "sizeof " #type, (long long) sizeof (type), expected }
// The parentheses around name make the cast cover a whole expression, so an OR of several flags is
// cast as one value; in EffectFlagsAndCategories 0x1 | 0x10 | 0x20 | 0x100 gives 0x131.
#define TAVIK_VALUE(name, expected)         Figure { #name, (long long) (name), expected }

// Every test below uses this fixture, so each one is skipped as a whole on platforms whose figures
// differ.
class Vst2Abi : public ::testing::Test
{
protected:
    // Runs before each test body; a skip issued here stops the body from running, so no figure is
    // compared on a 32-bit build.
    void SetUp() override
    {
        // On a 4-byte pointer platform VstIntPtr and every pointer field would shrink, moving most
        // offsets below, so the figures would fail rather than prove anything.
        if (sizeof (void*) != 8)
            GTEST_SKIP() << "the figures below are those of a 64-bit platform";
    }
};

// The scalar widths come first because every offset in the other tests follows from them.
TEST_F (Vst2Abi, ScalarTypesHaveTheirWidths)
{
    // VstIntPtr must equal the pointer width, 8 here, because it carries pointers and
    // pointer-sized values through the dispatcher.
    expectFigures ({
        TAVIK_SIZE (VstInt16, 2),
        TAVIK_SIZE (VstInt32, 4),
        TAVIK_SIZE (VstInt64, 8),
        TAVIK_SIZE (VstIntPtr, 8),
    });
}

TEST_F (Vst2Abi, EffectDescriptorLayout)
{
    // Four 8-byte pointers fill 0 to 32 and four 4-byte counts fill 40 to 56; resvd1 starts 8
    // bytes after flags at 56, so the layout expects pointer alignment there, and the trailing
    // future block runs from 136 to 192, 56 bytes.
    expectFigures ({
        TAVIK_SIZE (AEffect, 192),
        TAVIK_OFFSET (AEffect, magic, 0),
        TAVIK_OFFSET (AEffect, dispatcher, 8),
        TAVIK_OFFSET (AEffect, process, 16),
        TAVIK_OFFSET (AEffect, setParameter, 24),
        TAVIK_OFFSET (AEffect, getParameter, 32),
        TAVIK_OFFSET (AEffect, numPrograms, 40),
        TAVIK_OFFSET (AEffect, numParams, 44),
        TAVIK_OFFSET (AEffect, numInputs, 48),
        TAVIK_OFFSET (AEffect, numOutputs, 52),
        TAVIK_OFFSET (AEffect, flags, 56),
        TAVIK_OFFSET (AEffect, resvd1, 64),
        TAVIK_OFFSET (AEffect, resvd2, 72),
        TAVIK_OFFSET (AEffect, initialDelay, 80),
        TAVIK_OFFSET (AEffect, realQualities, 84),
        TAVIK_OFFSET (AEffect, offQualities, 88),
        TAVIK_OFFSET (AEffect, ioRatio, 92),
        TAVIK_OFFSET (AEffect, object, 96),
        TAVIK_OFFSET (AEffect, user, 104),
        TAVIK_OFFSET (AEffect, uniqueID, 112),
        TAVIK_OFFSET (AEffect, version, 116),
        TAVIK_OFFSET (AEffect, processReplacing, 120),
        TAVIK_OFFSET (AEffect, processDoubleReplacing, 128),
        TAVIK_OFFSET (AEffect, future, 136),
        TAVIK_VALUE (kEffectMagic, 0x56737450),   // 'VstP'
        TAVIK_VALUE (kVstVersion, 2400),
    });
}

TEST_F (Vst2Abi, EventLayouts)
{
    // VstMidiEvent and VstMidiSysexEvent share VstEvent's first 16 bytes, which is why their own
    // fields start at 16; VstEvents has events at 16 in a 32-byte struct, leaving room for (32 -
    // 16) / 8 = 2 pointer slots.
    expectFigures ({
        TAVIK_SIZE (VstEvent, 32),
        TAVIK_OFFSET (VstEvent, type, 0),
        TAVIK_OFFSET (VstEvent, byteSize, 4),
        TAVIK_OFFSET (VstEvent, deltaFrames, 8),
        TAVIK_OFFSET (VstEvent, flags, 12),
        TAVIK_OFFSET (VstEvent, data, 16),

        TAVIK_SIZE (VstEvents, 32),
        TAVIK_OFFSET (VstEvents, numEvents, 0),
        TAVIK_OFFSET (VstEvents, reserved, 8),
        TAVIK_OFFSET (VstEvents, events, 16),

        TAVIK_SIZE (VstMidiEvent, 32),
        TAVIK_OFFSET (VstMidiEvent, noteLength, 16),
        TAVIK_OFFSET (VstMidiEvent, noteOffset, 20),
        TAVIK_OFFSET (VstMidiEvent, midiData, 24),
        TAVIK_OFFSET (VstMidiEvent, detune, 28),
        TAVIK_OFFSET (VstMidiEvent, noteOffVelocity, 29),
        TAVIK_OFFSET (VstMidiEvent, reserved1, 30),
        TAVIK_OFFSET (VstMidiEvent, reserved2, 31),

        TAVIK_SIZE (VstMidiSysexEvent, 48),
        TAVIK_OFFSET (VstMidiSysexEvent, dumpBytes, 16),
        TAVIK_OFFSET (VstMidiSysexEvent, resvd1, 24),
        TAVIK_OFFSET (VstMidiSysexEvent, sysexDump, 32),
        TAVIK_OFFSET (VstMidiSysexEvent, resvd2, 40),

        TAVIK_VALUE (kVstMidiType, 1),
        TAVIK_VALUE (kVstSysExType, 6),
        TAVIK_VALUE (kVstMidiEventIsRealtime, 1),
    });
}

// Covers the transport block a plugin receives from the host, together with the bits and
// frame-rate codes that go with it.
TEST_F (Vst2Abi, TimeInfoLayoutAndFlags)
{
    // Eight 8-byte fields fill 0 to 64 and six 4-byte fields fill 64 to 88, so the struct has no
    // padding; flag bits 0x10 and 0x20 and frame-rate codes 8 and 9 are not checked here.
    expectFigures ({
        TAVIK_SIZE (VstTimeInfo, 88),
        TAVIK_OFFSET (VstTimeInfo, samplePos, 0),
        TAVIK_OFFSET (VstTimeInfo, sampleRate, 8),
        TAVIK_OFFSET (VstTimeInfo, nanoSeconds, 16),
        TAVIK_OFFSET (VstTimeInfo, ppqPos, 24),
        TAVIK_OFFSET (VstTimeInfo, tempo, 32),
        TAVIK_OFFSET (VstTimeInfo, barStartPos, 40),
        TAVIK_OFFSET (VstTimeInfo, cycleStartPos, 48),
        TAVIK_OFFSET (VstTimeInfo, cycleEndPos, 56),
        TAVIK_OFFSET (VstTimeInfo, timeSigNumerator, 64),
        TAVIK_OFFSET (VstTimeInfo, timeSigDenominator, 68),
        TAVIK_OFFSET (VstTimeInfo, smpteOffset, 72),
        TAVIK_OFFSET (VstTimeInfo, smpteFrameRate, 76),
        TAVIK_OFFSET (VstTimeInfo, samplesToNextClock, 80),
        TAVIK_OFFSET (VstTimeInfo, flags, 84),

        TAVIK_VALUE (kVstTransportChanged, 0x1),
        TAVIK_VALUE (kVstTransportPlaying, 0x2),
        TAVIK_VALUE (kVstTransportCycleActive, 0x4),
        TAVIK_VALUE (kVstTransportRecording, 0x8),
        TAVIK_VALUE (kVstAutomationWriting, 0x40),
        TAVIK_VALUE (kVstAutomationReading, 0x80),
        TAVIK_VALUE (kVstNanosValid, 0x100),
        TAVIK_VALUE (kVstPpqPosValid, 0x200),
        TAVIK_VALUE (kVstTempoValid, 0x400),
        TAVIK_VALUE (kVstBarsValid, 0x800),
        TAVIK_VALUE (kVstCyclePosValid, 0x1000),
        TAVIK_VALUE (kVstTimeSigValid, 0x2000),
        TAVIK_VALUE (kVstSmpteValid, 0x4000),
        TAVIK_VALUE (kVstClockValid, 0x8000),

        TAVIK_VALUE (kVstSmpte24fps, 0),
        TAVIK_VALUE (kVstSmpte25fps, 1),
        TAVIK_VALUE (kVstSmpte2997fps, 2),
        TAVIK_VALUE (kVstSmpte30fps, 3),
        TAVIK_VALUE (kVstSmpte2997dfps, 4),
        TAVIK_VALUE (kVstSmpte30dfps, 5),
        TAVIK_VALUE (kVstSmpteFilm16mm, 6),
        TAVIK_VALUE (kVstSmpteFilm35mm, 7),
        TAVIK_VALUE (kVstSmpte239fps, 10),
        TAVIK_VALUE (kVstSmpte249fps, 11),
        TAVIK_VALUE (kVstSmpte599fps, 12),
        TAVIK_VALUE (kVstSmpte60fps, 13),
    });
}

// Groups the editor rectangle, the pin and speaker descriptions, and the fixed string lengths used
// with them.
TEST_F (Vst2Abi, PinSpeakerAndEditorLayouts)
{
    // ERect is four 2-byte fields, 8 bytes in all; VstSpeakerArrangement puts speakers at 8 in 904
    // bytes, so (904 - 8) / 112 = 8 VstSpeakerProperties entries fit in it.
    expectFigures ({
        TAVIK_SIZE (ERect, 8),
        TAVIK_OFFSET (ERect, top, 0),
        TAVIK_OFFSET (ERect, left, 2),
        TAVIK_OFFSET (ERect, bottom, 4),
        TAVIK_OFFSET (ERect, right, 6),

        TAVIK_SIZE (VstPinProperties, 128),
        TAVIK_OFFSET (VstPinProperties, flags, 64),
        TAVIK_OFFSET (VstPinProperties, arrangementType, 68),
        TAVIK_OFFSET (VstPinProperties, shortLabel, 72),
        TAVIK_OFFSET (VstPinProperties, future, 80),
        TAVIK_VALUE (kVstPinIsActive, 1),
        TAVIK_VALUE (kVstPinIsStereo, 2),
        TAVIK_VALUE (kVstPinUseSpeaker, 4),

        TAVIK_SIZE (VstSpeakerProperties, 112),
        TAVIK_OFFSET (VstSpeakerProperties, name, 16),
        TAVIK_OFFSET (VstSpeakerProperties, type, 80),
        TAVIK_SIZE (VstSpeakerArrangement, 904),
        TAVIK_OFFSET (VstSpeakerArrangement, numChannels, 4),
        TAVIK_OFFSET (VstSpeakerArrangement, speakers, 8),

        TAVIK_VALUE (kSpeakerArrUserDefined, -2),
        TAVIK_VALUE (kSpeakerArrEmpty, -1),
        TAVIK_VALUE (kSpeakerArrMono, 0),
        TAVIK_VALUE (kSpeakerArrStereo, 1),
        TAVIK_VALUE (kSpeakerArr51, 15),
        TAVIK_VALUE (kSpeakerArr71Music, 23),
        TAVIK_VALUE (kSpeakerArr102, 28),
        TAVIK_VALUE (kSpeakerL, 1),
        TAVIK_VALUE (kSpeakerR, 2),
        TAVIK_VALUE (kSpeakerLfe, 4),
        TAVIK_VALUE (kSpeakerS, 9),
        TAVIK_VALUE (kSpeakerLfe2, 19),

        TAVIK_VALUE (kVstMaxProgNameLen, 24),
        TAVIK_VALUE (kVstMaxParamStrLen, 8),
        TAVIK_VALUE (kVstMaxVendorStrLen, 64),
        TAVIK_VALUE (kVstMaxProductStrLen, 64),
        TAVIK_VALUE (kVstMaxEffectNameLen, 32),
        TAVIK_VALUE (kVstMaxLabelLen, 64),
        TAVIK_VALUE (kVstMaxShortLabelLen, 8),
    });
}

// Covers the bits a plugin sets in AEffect::flags, its category codes, and the process-precision
// values.
TEST_F (Vst2Abi, EffectFlagsAndCategories)
{
    // Only the listed bits are checked, so a flag added to this list needs its own line and, if it
    // belongs in the combined mask, an updated expected value.
    expectFigures ({
        TAVIK_VALUE (effFlagsHasEditor, 0x1),
        TAVIK_VALUE (effFlagsCanReplacing, 0x10),
        TAVIK_VALUE (effFlagsProgramChunks, 0x20),
        TAVIK_VALUE (effFlagsIsSynth, 0x100),
        TAVIK_VALUE (effFlagsNoSoundInStop, 0x200),
        TAVIK_VALUE (effFlagsCanDoubleReplacing, 0x1000),
        TAVIK_VALUE (effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth, 0x131),

        TAVIK_VALUE (kPlugCategUnknown, 0),
        TAVIK_VALUE (kPlugCategEffect, 1),
        TAVIK_VALUE (kPlugCategSynth, 2),
        TAVIK_VALUE (kPlugCategAnalysis, 3),
        TAVIK_VALUE (kPlugCategShell, 10),
        TAVIK_VALUE (kPlugCategGenerator, 11),
        TAVIK_VALUE (kPlugCategMaxCount, 12),

        TAVIK_VALUE (kVstProcessPrecision32, 0),
        TAVIK_VALUE (kVstProcessPrecision64, 1),
    });
}

// Gives the opcode numbers that the host passes to the plugin's dispatcher.
TEST_F (Vst2Abi, DispatcherOpcodes)
{
    // Laid out two per line only for reading; numbers left out, such as 9, 16 to 18 and 21, are
    // simply not checked.
    expectFigures ({
        TAVIK_VALUE (effOpen, 0),                 TAVIK_VALUE (effClose, 1),
        TAVIK_VALUE (effSetProgram, 2),           TAVIK_VALUE (effGetProgram, 3),
        TAVIK_VALUE (effSetProgramName, 4),       TAVIK_VALUE (effGetProgramName, 5),
        TAVIK_VALUE (effGetParamLabel, 6),        TAVIK_VALUE (effGetParamDisplay, 7),
        TAVIK_VALUE (effGetParamName, 8),         TAVIK_VALUE (effSetSampleRate, 10),
        TAVIK_VALUE (effSetBlockSize, 11),        TAVIK_VALUE (effMainsChanged, 12),
        TAVIK_VALUE (effEditGetRect, 13),         TAVIK_VALUE (effEditOpen, 14),
        TAVIK_VALUE (effEditClose, 15),           TAVIK_VALUE (effEditIdle, 19),
        TAVIK_VALUE (effEditTop, 20),             TAVIK_VALUE (effIdentify, 22),
        TAVIK_VALUE (effGetChunk, 23),            TAVIK_VALUE (effSetChunk, 24),
        TAVIK_VALUE (effProcessEvents, 25),       TAVIK_VALUE (effCanBeAutomated, 26),
        TAVIK_VALUE (effString2Parameter, 27),    TAVIK_VALUE (effGetProgramNameIndexed, 29),
        TAVIK_VALUE (effConnectInput, 31),        TAVIK_VALUE (effConnectOutput, 32),
        TAVIK_VALUE (effGetInputProperties, 33),  TAVIK_VALUE (effGetOutputProperties, 34),
        TAVIK_VALUE (effGetPlugCategory, 35),     TAVIK_VALUE (effSetSpeakerArrangement, 42),
        TAVIK_VALUE (effSetBypass, 44),           TAVIK_VALUE (effGetEffectName, 45),
        TAVIK_VALUE (effGetVendorString, 47),     TAVIK_VALUE (effGetProductString, 48),
        TAVIK_VALUE (effGetVendorVersion, 49),    TAVIK_VALUE (effVendorSpecific, 50),
        TAVIK_VALUE (effCanDo, 51),               TAVIK_VALUE (effGetTailSize, 52),
        TAVIK_VALUE (effIdle, 53),                TAVIK_VALUE (effKeysRequired, 57),
        TAVIK_VALUE (effGetVstVersion, 58),       TAVIK_VALUE (effEditKeyDown, 59),
        TAVIK_VALUE (effEditKeyUp, 60),           TAVIK_VALUE (effSetEditKnobMode, 61),
        TAVIK_VALUE (effGetMidiProgramName, 62),  TAVIK_VALUE (effGetCurrentMidiProgram, 63),
        TAVIK_VALUE (effGetMidiKeyName, 66),      TAVIK_VALUE (effBeginSetProgram, 67),
        TAVIK_VALUE (effEndSetProgram, 68),       TAVIK_VALUE (effGetSpeakerArrangement, 69),
        TAVIK_VALUE (effShellGetNextPlugin, 70),  TAVIK_VALUE (effStartProcess, 71),
        TAVIK_VALUE (effStopProcess, 72),         TAVIK_VALUE (effSetTotalSampleToProcess, 73),
        TAVIK_VALUE (effSetPanLaw, 74),           TAVIK_VALUE (effBeginLoadBank, 75),
        TAVIK_VALUE (effBeginLoadProgram, 76),    TAVIK_VALUE (effSetProcessPrecision, 77),
        TAVIK_VALUE (effGetNumMidiInputChannels, 78),
        TAVIK_VALUE (effGetNumMidiOutputChannels, 79),
    });
}

// Gives the opcode numbers that the plugin passes back to the host callback.
TEST_F (Vst2Abi, HostCallbackOpcodes)
{
    // As with the dispatcher list, only the named opcodes are checked; 5, for one, is skipped.
    expectFigures ({
        TAVIK_VALUE (audioMasterAutomate, 0),            TAVIK_VALUE (audioMasterVersion, 1),
        TAVIK_VALUE (audioMasterCurrentId, 2),           TAVIK_VALUE (audioMasterIdle, 3),
        TAVIK_VALUE (audioMasterPinConnected, 4),        TAVIK_VALUE (audioMasterWantMidi, 6),
        TAVIK_VALUE (audioMasterGetTime, 7),             TAVIK_VALUE (audioMasterProcessEvents, 8),
        TAVIK_VALUE (audioMasterSetTime, 9),             TAVIK_VALUE (audioMasterTempoAt, 10),
        TAVIK_VALUE (audioMasterGetNumAutomatableParameters, 11),
        TAVIK_VALUE (audioMasterGetParameterQuantization, 12),
        TAVIK_VALUE (audioMasterIOChanged, 13),          TAVIK_VALUE (audioMasterNeedIdle, 14),
        TAVIK_VALUE (audioMasterSizeWindow, 15),         TAVIK_VALUE (audioMasterGetSampleRate, 16),
        TAVIK_VALUE (audioMasterGetBlockSize, 17),       TAVIK_VALUE (audioMasterGetInputLatency, 18),
        TAVIK_VALUE (audioMasterGetOutputLatency, 19),   TAVIK_VALUE (audioMasterGetPreviousPlug, 20),
        TAVIK_VALUE (audioMasterGetNextPlug, 21),        TAVIK_VALUE (audioMasterWillReplaceOrAccumulate, 22),
        TAVIK_VALUE (audioMasterGetCurrentProcessLevel, 23),
        TAVIK_VALUE (audioMasterGetAutomationState, 24), TAVIK_VALUE (audioMasterOfflineStart, 25),
        TAVIK_VALUE (audioMasterOfflineRead, 26),        TAVIK_VALUE (audioMasterOfflineWrite, 27),
        TAVIK_VALUE (audioMasterOfflineGetCurrentPass, 28),
        TAVIK_VALUE (audioMasterOfflineGetCurrentMetaPass, 29),
        TAVIK_VALUE (audioMasterSetOutputSampleRate, 30),
        TAVIK_VALUE (audioMasterGetOutputSpeakerArrangement, 31),
        TAVIK_VALUE (audioMasterGetVendorString, 32),    TAVIK_VALUE (audioMasterGetProductString, 33),
        TAVIK_VALUE (audioMasterGetVendorVersion, 34),   TAVIK_VALUE (audioMasterVendorSpecific, 35),
        TAVIK_VALUE (audioMasterSetIcon, 36),            TAVIK_VALUE (audioMasterCanDo, 37),
        TAVIK_VALUE (audioMasterGetLanguage, 38),        TAVIK_VALUE (audioMasterOpenWindow, 39),
        TAVIK_VALUE (audioMasterCloseWindow, 40),        TAVIK_VALUE (audioMasterGetDirectory, 41),
        TAVIK_VALUE (audioMasterUpdateDisplay, 42),      TAVIK_VALUE (audioMasterBeginEdit, 43),
        TAVIK_VALUE (audioMasterEndEdit, 44),
    });
}

// The bank header that JUCE's VST3 wrapper writes in front of its state is
// the first 160 bytes of an fxBank, up to the chunk.
TEST_F (Vst2Abi, PresetAndBankLayouts)
{
    // content.params and content.data.size both sit at 56, so the two content forms overlap;
    // fxBank's future block spans 32 to 156, 124 bytes, before the chunk size and chunk start at
    // 160.
    expectFigures ({
        TAVIK_OFFSET (fxProgram, fxMagic, 8),
        TAVIK_OFFSET (fxProgram, numParams, 24),
        TAVIK_OFFSET (fxProgram, prgName, 28),
        TAVIK_OFFSET (fxProgram, content.params, 56),
        TAVIK_OFFSET (fxProgram, content.data.size, 56),
        TAVIK_OFFSET (fxProgram, content.data.chunk, 60),

        TAVIK_OFFSET (fxBank, fxMagic, 8),
        TAVIK_OFFSET (fxBank, fxID, 16),
        TAVIK_OFFSET (fxBank, fxVersion, 20),
        TAVIK_OFFSET (fxBank, numPrograms, 24),
        TAVIK_OFFSET (fxBank, currentProgram, 28),
        TAVIK_OFFSET (fxBank, future, 32),
        TAVIK_OFFSET (fxBank, content.data.size, 156),
        TAVIK_OFFSET (fxBank, content.data.chunk, 160),

        TAVIK_VALUE (cMagic, 0x43636e4b),            // 'CcnK'
        TAVIK_VALUE (fMagic, 0x4678436b),            // 'FxCk'
        TAVIK_VALUE (bankMagic, 0x4678426b),         // 'FxBk'
        TAVIK_VALUE (chunkPresetMagic, 0x46504368),  // 'FPCh'
        TAVIK_VALUE (chunkBankMagic, 0x46424368),    // 'FBCh'
    });
}
} // namespace
