/*
    The VST 2.4 extensions of the plug-in binary interface: events, MIDI,
    time information, pins and speakers, the extended dispatcher and host
    opcodes, and the plug-in categories.

    Written for this project from the binary interface, with what JUCE's VST2
    wrapper and hosting code use. Offsets in the comments are those of a
    64-bit platform.
*/
#ifndef TAVIK_VST2_AEFFECTX_H
#define TAVIK_VST2_AEFFECTX_H

#include "aeffect.h"

/* Extended string buffer sizes, terminating zero included. */
enum VstStringConstantsX
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

//==============================================================================
/* Events passed with effProcessEvents and audioMasterProcessEvents. */

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstSysExType = 6
};

/* The common head of every event: 32 bytes. */
struct VstEvent
{
    VstInt32 type;          /*  0: VstEventTypes */
    VstInt32 byteSize;      /*  4: size of the whole event */
    VstInt32 deltaFrames;   /*  8: sample offset in the block */
    VstInt32 flags;         /* 12 */
    char data[16];          /* 16: the event's own fields */
};

/* A block's events. The array holds numEvents pointers; two are declared. */
struct VstEvents
{
    VstInt32 numEvents;     /*  0 */
    VstIntPtr reserved;     /*  8: zero */
    struct VstEvent* events[2];   /* 16 */
};

/* A short MIDI message: 32 bytes. */
struct VstMidiEvent
{
    VstInt32 type;          /*  0: kVstMidiType */
    VstInt32 byteSize;      /*  4: 32 */
    VstInt32 deltaFrames;   /*  8 */
    VstInt32 flags;         /* 12: VstMidiEventFlags */
    VstInt32 noteLength;    /* 16: in samples, 0 when unknown */
    VstInt32 noteOffset;    /* 20: in samples into the note */
    char midiData[4];       /* 24: one to three bytes, the rest zero */
    char detune;            /* 28: -64..63 cents */
    char noteOffVelocity;   /* 29 */
    char reserved1;         /* 30 */
    char reserved2;         /* 31 */
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

/* A system exclusive message: 48 bytes. */
struct VstMidiSysexEvent
{
    VstInt32 type;          /*  0: kVstSysExType */
    VstInt32 byteSize;      /*  4: 48 */
    VstInt32 deltaFrames;   /*  8 */
    VstInt32 flags;         /* 12: zero */
    VstInt32 dumpBytes;     /* 16: size of sysexDump */
    VstIntPtr resvd1;       /* 24: zero */
    char* sysexDump;        /* 32 */
    VstIntPtr resvd2;       /* 40: zero */
};

//==============================================================================
/* Transport and time, answered by the host to audioMasterGetTime: 88 bytes. */
struct VstTimeInfo
{
    double samplePos;           /*  0 */
    double sampleRate;          /*  8 */
    double nanoSeconds;         /* 16 */
    double ppqPos;              /* 24 */
    double tempo;               /* 32 */
    double barStartPos;         /* 40 */
    double cycleStartPos;       /* 48 */
    double cycleEndPos;         /* 56 */
    VstInt32 timeSigNumerator;  /* 64 */
    VstInt32 timeSigDenominator;/* 68 */
    VstInt32 smpteOffset;       /* 72 */
    VstInt32 smpteFrameRate;    /* 76: VstSmpteFrameRate */
    VstInt32 samplesToNextClock;/* 80 */
    VstInt32 flags;             /* 84: VstTimeInfoFlags */
};

enum VstTimeInfoFlags
{
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

//==============================================================================
/* The editor's rectangle: 8 bytes. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
/* An input or output pin: 128 bytes. */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];            /*  0 */
    VstInt32 flags;                         /* 64: VstPinPropertiesFlags */
    VstInt32 arrangementType;               /* 68: VstSpeakerArrangementType */
    char shortLabel[kVstMaxShortLabelLen];  /* 72 */
    char future[48];                        /* 80 */
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

/* One speaker of an arrangement: 112 bytes. */
struct VstSpeakerProperties
{
    float azimuth;              /*  0 */
    float elevation;            /*  4 */
    float radius;               /*  8 */
    float reserved;             /* 12 */
    char name[kVstMaxNameLen];  /* 16 */
    VstInt32 type;              /* 80: VstSpeakerType */
    char future[28];            /* 84 */
};

/* A bus's speakers. The array holds numChannels entries; eight are declared. */
struct VstSpeakerArrangement
{
    VstInt32 type;                          /* 0: VstSpeakerArrangementType */
    VstInt32 numChannels;                   /* 4 */
    struct VstSpeakerProperties speakers[8];/* 8 */
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28,
    kNumSpeakerArr = 29
};

//==============================================================================
/* Categories answered to effGetPlugCategory. */
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
    kPlugCategMaxCount = 12
};

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//==============================================================================
/* Extended opcodes of the plug-in's dispatcher, following AEffectOpcodes. */
enum AEffectXOpcodes
{
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/* Extended opcodes of the host callback, following AudioMasterOpcodes. */
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,
    audioMasterGetNextPlug = 21,
    audioMasterWillReplaceOrAccumulate = 22,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,
    audioMasterGetOutputSpeakerArrangement = 31,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,
    audioMasterCloseWindow = 40,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46
};

#endif
