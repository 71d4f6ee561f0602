/*
    The VST 2.4 plug-in binary interface: the effect descriptor, its callback
    types, the base dispatcher and host opcodes, and the effect flags.

    Written for this project from the binary interface that VST 2.4 hosts and
    plug-ins share, with exactly what JUCE's VST2 wrapper and JUCE's VST2
    hosting code use. Structures follow the platform's natural alignment,
    which is the layout hosts expect on 64-bit Linux and Windows.

    JUCE includes this file inside its own namespace, so it includes no
    system header and uses only built-in types.
*/
#ifndef TAVIK_VST2_AEFFECT_H
#define TAVIK_VST2_AEFFECT_H

#if defined(_WIN32)
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;

#if defined(_WIN64) || defined(__LP64__) || defined(_LP64)
typedef long long VstIntPtr;    /* pointer-sized, signed */
#else
typedef int VstIntPtr;
#endif

/* Interface version the plug-in reports (effGetVstVersion). */
#define kVstVersion 2400

/* The descriptor's magic: the characters 'VstP'. */
enum { kEffectMagic = 0x56737450 };

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (struct AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (struct AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                         VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (struct AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (struct AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (struct AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (struct AEffect* effect, VstInt32 index);

/* The effect descriptor a plug-in's entry point returns. Offsets on a 64-bit
   platform in the comments; the whole is 192 bytes there. */
struct AEffect
{
    VstInt32 magic;                                     /*   0: kEffectMagic */
    AEffectDispatcherProc dispatcher;                   /*   8 */
    AEffectProcessProc process;                         /*  16: accumulating process, no longer used */
    AEffectSetParameterProc setParameter;               /*  24 */
    AEffectGetParameterProc getParameter;               /*  32 */
    VstInt32 numPrograms;                               /*  40 */
    VstInt32 numParams;                                 /*  44 */
    VstInt32 numInputs;                                 /*  48 */
    VstInt32 numOutputs;                                /*  52 */
    VstInt32 flags;                                     /*  56: VstAEffectFlags */
    VstIntPtr resvd1;                                   /*  64: reserved for the host, zero */
    VstIntPtr resvd2;                                   /*  72: reserved for the host, zero */
    VstInt32 initialDelay;                              /*  80: latency in samples */
    VstInt32 realQualities;                             /*  84: unused */
    VstInt32 offQualities;                              /*  88: unused */
    float ioRatio;                                      /*  92: unused */
    void* object;                                       /*  96: the plug-in's own object */
    void* user;                                         /* 104: for the host */
    VstInt32 uniqueID;                                  /* 112: four characters, first highest */
    VstInt32 version;                                   /* 116: the plug-in's version code */
    AEffectProcessProc processReplacing;                /* 120 */
    AEffectProcessDoubleProc processDoubleReplacing;    /* 128 */
    char future[56];                                    /* 136: zero */
};

enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/* Base opcodes of the plug-in's dispatcher. */
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effEditTop = 20,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effNumOpcodes = 25
};

/* Base opcodes of the host callback. */
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4
};

/* String buffer sizes, terminating zero included. */
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#endif
