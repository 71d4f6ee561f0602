/*
    The VST 2.4 preset and bank layout (.fxp / .fxb). Every number in these
    blocks is stored big-endian. JUCE's VST3 wrapper writes its state behind
    such a bank header when the VST3 plug-in stands in for the VST2 one, so
    that either can read the other's saved state.

    Written for this project from the file layout. Offsets in the comments.
*/
#ifndef TAVIK_VST2_VSTFXSTORE_H
#define TAVIK_VST2_VSTFXSTORE_H

typedef int VstInt32;   /* the same type as in aeffect.h */

/* The four-character tags, first character highest. */
enum VstFxStoreMagic
{
    cMagic           = 0x43636e4b,  /* 'CcnK': every block */
    fMagic           = 0x4678436b,  /* 'FxCk': a program of parameter values */
    bankMagic        = 0x4678426b,  /* 'FxBk': a bank of such programs */
    chunkPresetMagic = 0x46504368,  /* 'FPCh': a program as an opaque chunk */
    chunkBankMagic   = 0x46424368   /* 'FBCh': a bank as an opaque chunk */
};

/* One program: 56 bytes of header, then the values or the chunk. */
struct fxProgram
{
    VstInt32 chunkMagic;    /*  0: cMagic */
    VstInt32 byteSize;      /*  4: size of the block after this field */
    VstInt32 fxMagic;       /*  8: fMagic or chunkPresetMagic */
    VstInt32 version;       /* 12: 1 */
    VstInt32 fxID;          /* 16: the plug-in's unique ID */
    VstInt32 fxVersion;     /* 20: the plug-in's version */
    VstInt32 numParams;     /* 24 */
    char prgName[28];       /* 28 */

    union
    {
        float params[1];    /* 56: numParams values */

        struct
        {
            VstInt32 size;  /* 56 */
            char chunk[1];  /* 60 */
        } data;
    } content;
};

/* A bank: 156 bytes of header, then the programs or the chunk. */
struct fxBank
{
    VstInt32 chunkMagic;    /*  0: cMagic */
    VstInt32 byteSize;      /*  4: size of the block after this field */
    VstInt32 fxMagic;       /*  8: bankMagic or chunkBankMagic */
    VstInt32 version;       /* 12: 1, or 2 with currentProgram */
    VstInt32 fxID;          /* 16: the plug-in's unique ID */
    VstInt32 fxVersion;     /* 20: the plug-in's version */
    VstInt32 numPrograms;   /* 24 */
    VstInt32 currentProgram;/* 28 */
    char future[124];       /* 32: zero */

    union
    {
        struct fxProgram programs[1];   /* 156: numPrograms programs */

        struct
        {
            VstInt32 size;  /* 156 */
            char chunk[1];  /* 160 */
        } data;
    } content;
};

#endif
