#pragma once

#include "SIDWriteQueue.h"
#include "SIDWriteThread.h"

#include <array>

/* What the device last wrote to each part of one voice's registers. The
   filter and volume fields are used in the first record only. */
struct SIDVoiceShadow
{
    juce::uint8 freqLo = 0;
    juce::uint8 freqHi = 0;
    juce::uint16 pw = 0;
    juce::uint8 waveNibble = 0;       // 1 triangle, 2 sawtooth, 4 pulse, 8 noise
    juce::uint8 controlBits = 0;      // 1 gate, 2 sync, 4 ring modulation (never the test bit)
    juce::uint8 attackNibble = 0;
    juce::uint8 decayNibble = 0;
    juce::uint8 sustainNibble = 0;
    juce::uint8 releaseNibble = 0;
    juce::uint8 volumeNibble = 0;
    juce::uint8 modeNibble = 0;       // 1 low pass, 2 band pass, 4 high pass, 8 voice 3 off
    juce::uint8 cutoffLo = 0;
    juce::uint8 cutoffHi = 0;
    juce::uint8 resonanceNibble = 0;
    juce::uint8 routingNibble = 0;    // 1 voice 1, 2 voice 2, 4 voice 3, 8 external input
};

/*
    The only path to the SID chip on the HardSID hardware.

    The constructor binds the driver library and fixes the status for the
    device's whole life. The typed setters keep a shadow of the chip's
    registers (the chip cannot be read back) and queue their writes; the
    write thread hands them to the driver. Out-of-range arguments and voice
    numbers other than 1..3 are dropped silently.

    Threads: setters run on the audio and the message thread at once.
    registerLock makes each setter's shadow read, queueing and shadow store
    one step, so two setters of the same register never interleave. It is a
    spin lock held for a few instructions only, so a contending thread spins
    briefly instead of sleeping; reset() does its 300 ms pause outside it. The queue has its own lock (always taken inside registerLock, never
    the other way round).
*/
class HardSIDDevice
{
public:
    enum Status
    {
        ready = 0,
        libraryMissing = 1,   // the driver library did not open
        driverTooOld = 2,     // version 0x202 or older, or a library without the functions we call
        noDevice = 3          // a good driver, but no HardSID device
    };

    static constexpr int numDriverFunctions = 24;
    static const char* const driverFunctionNames[numDriverFunctions];

    /** The driver library's file name on this platform. */
    static juce::String defaultLibraryName();

    HardSIDDevice();
    explicit HardSIDDevice (const juce::String& libraryName);
    ~HardSIDDevice();

    Status getStatus() const noexcept                 { return (Status) status; }
    juce::uint32 getDeviceCount() const noexcept      { return deviceCount; }
    juce::uint32 getDriverVersion() const noexcept    { return driverVersion; }
    bool isLibraryLoaded() const noexcept             { return libraryLoaded; }
    bool isDriverReady() const noexcept               { return driverReady; }
    void* getDriverFunction (int index) const noexcept;

    void startWriteThread();
    void stopWriteThread();
    bool isWriteThreadRunning() const                 { return writeThread.isThreadRunning(); }

    void writeRegister (juce::uint8 reg, juce::uint8 value);

    // Register setters. Voices are 1, 2 and 3.
    void setVolume (juce::uint8 volume);
    void setFilterMode (juce::uint8 modeBits);
    void setResonance (juce::uint8 resonance);
    void setFilterRouting (juce::uint8 routingBits);
    void setFilterCutoff (juce::uint16 cutoff);
    void setFrequency (juce::uint8 voice, float hz);
    void setPulseWidth (juce::uint8 voice, juce::uint16 width);
    void gateOn (juce::uint8 voice);
    void gateOff (juce::uint8 voice);
    void setSync (juce::uint8 voice, bool on);
    void setRingModulation (juce::uint8 voice, bool on);
    void setWaveform (juce::uint8 voice, juce::uint8 waveformBits);
    void setAttack (juce::uint8 voice, juce::uint8 attack);
    void setDecay (juce::uint8 voice, juce::uint8 decay);
    void setSustain (juce::uint8 voice, juce::uint8 sustain);
    void setRelease (juce::uint8 voice, juce::uint8 release);

    /** Resets the chip through the driver when it is ready (pausing 300 ms on
        the calling thread), then queues zeros to registers 0..23. Always
        clears the shadow. */
    void reset();

    /** The 16-bit frequency word for a frequency in Hz, as the chip's clock
        needs it; the most negative int when the value cannot be had. */
    static juce::int32 frequencyWord (float hz) noexcept;

    /** A consistent copy of the shadow, voice 1 first. */
    std::array<SIDVoiceShadow, 3> getShadow() const;

    /** The unsent writes, oldest first, as value << 8 | register. */
    juce::Array<juce::uint16> getPendingWrites() const;

private:
    static constexpr juce::uint8 voiceRegister (juce::uint8 voice, int offset) noexcept
    {
        return (juce::uint8) (7 * (voice - 1) + offset);
    }

    static constexpr bool isVoice (juce::uint8 voice) noexcept { return voice >= 1 && voice <= 3; }

    void bindDriver (const juce::String& libraryName);
    template <typename Fn> void setControlBits (juce::uint8 voice, Fn&& change);

    using NibbleField = juce::uint8 SIDVoiceShadow::*;
    void setNibble (juce::uint8 reg, SIDVoiceShadow& record, NibbleField high, NibbleField low,
                    NibbleField changed, juce::uint8 value);

    // Fields, in the order the chip interface documents them.
    juce::uint32 deviceCount = 0;
    juce::uint32 driverVersion = 0;
    bool libraryLoaded = false;
    bool driverReady = false;
    int status = ready;
    void* driverFunctions[numDriverFunctions] {};
    std::array<SIDVoiceShadow, 3> registerShadow {};
    juce::DynamicLibrary driverLibrary;
    SIDWriteQueue writeQueue;
    SIDWriteThread writeThread { writeQueue };
    juce::uint32 deviceIndex = 0;

    juce::SpinLock registerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardSIDDevice)
};
