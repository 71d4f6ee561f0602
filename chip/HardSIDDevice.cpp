/*
 * Drives the SID chip through the HardSID driver library. The constructor loads the library, looks
 * up its functions by name and settles the status once. The setters then turn values into register
 * bytes, keep a shadow of what each voice's registers hold, and append writes to the ring queue
 * that SIDWriteThread drains. Two locks nest in one order: registerLock, a spin lock, wraps a
 * setter's shadow read, its queued writes and its shadow store, and writeRegister takes the
 * queue's lock inside it. Besides bindDriver, reset() is the one method here that calls the
 * driver, and it sleeps with no lock held.
 */
#include "HardSIDDevice.h"
#include "HardSIDDriverApi.h"

#include <cmath>

namespace
{
    // Indices into driverFunctions of the functions the device calls.
    enum DriverFunction { versionFn = 0, devicesFn = 1, flushFn = 5, lockFn = 7, resetFn = 9 };

    // The divisor frequencyWord scales by: the frequency word is hz times 2^24 divided by this
    // value.
    constexpr double chipClockHz = 985248.4375;
    // Versions up to and including this one are refused, so 0x203 is the first version bindDriver
    // accepts.
    constexpr juce::uint16 oldestUnusableVersion = 0x202;
    // Length of the unlocked sleep in reset(), between the driver reset and the clearing writes.
    constexpr int resetPauseMs = 300;
    constexpr int clearedRegisters = 24;   // 0..23; register 24 (volume, filter mode) keeps its value
}

// bindDriver looks these up in this order, so position matters: the DriverFunction indices 0, 1,
// 5, 7 and 9 must keep pointing at HardSID_Version, HardSID_Devices, HardSID_Flush, HardSID_Lock
// and HardSID_Reset.
const char* const HardSIDDevice::driverFunctionNames[numDriverFunctions] =
{
    "HardSID_Version",    "HardSID_Devices",  "HardSID_Delay",         "HardSID_Write",
    "HardSID_Read",       "HardSID_Flush",    "HardSID_SoftFlush",     "HardSID_Lock",
    "HardSID_Filter",     "HardSID_Reset",    "HardSID_Sync",          "HardSID_Mute",
    "HardSID_MuteAll",    "InitHardSID_Mapper", "GetHardSIDCount",     "WriteToHardSID",
    "ReadFromHardSID",    "MuteHardSID_Line", "HardSID_Reset2",        "HardSID_Unlock",
    "HardSID_Try_Write",  "HardSID_ExternalTiming", "HardSID_Uninitialize", "HardSID_GetSIDType"
};

juce::String HardSIDDevice::defaultLibraryName()
{
    return TAVIK_HARDSID_LIBRARY_NAME;
}

// Delegates, so both constructors go through bindDriver exactly once.
HardSIDDevice::HardSIDDevice() : HardSIDDevice (defaultLibraryName()) {}

HardSIDDevice::HardSIDDevice (const juce::String& libraryName)
{
    bindDriver (libraryName);
}

HardSIDDevice::~HardSIDDevice() = default;

// Each failure returns at once with driverReady false and deviceCount left at zero, and the first
// check that fails decides the status. A driver that reports zero devices still sets driverReady
// but reports noDevice, which keeps reset() away from the hardware.
void HardSIDDevice::bindDriver (const juce::String& libraryName)
{
    libraryLoaded = driverLibrary.open (libraryName);

    if (! libraryLoaded)
    {
        status = libraryMissing;
        driverReady = false;
        return;
    }

    // Every name is looked up, including ones this file never calls; a name the library lacks just
    // leaves a null entry.
    for (int i = 0; i < numDriverFunctions; ++i)
        driverFunctions[i] = driverLibrary.getFunction (driverFunctionNames[i]);

    // A library without the calls we make is no driver we can use: never call
    // through a null pointer, report it as a driver that needs replacing.
    const bool hasQueries = driverFunctions[versionFn] != nullptr && driverFunctions[devicesFn] != nullptr;
    const bool hasResetCalls = driverFunctions[lockFn] != nullptr && driverFunctions[resetFn] != nullptr
                                && driverFunctions[flushFn] != nullptr;

    if (! hasQueries || ! hasResetCalls)
    {
        status = driverTooOld;
        driverReady = false;
        return;
    }

    // Called only after the null checks above have confirmed the pointer exists; the 16-bit answer
    // is widened into driverVersion.
    driverVersion = reinterpret_cast<HardSIDVersionFunction> (driverFunctions[versionFn])();

    if (driverVersion <= oldestUnusableVersion)
    {
        status = driverTooOld;
        driverReady = false;
        return;
    }

    deviceCount = reinterpret_cast<HardSIDDevicesFunction> (driverFunctions[devicesFn])();

    // The status stays ready only when a device is found.
    if (deviceCount == 0)
        status = noDevice;

    driverReady = true;
}

void* HardSIDDevice::getDriverFunction (int index) const noexcept
{
    // Out-of-range indices such as -1 or 24 give nullptr, as does any name the library lacked.
    return juce::isPositiveAndBelow (index, numDriverFunctions) ? driverFunctions[index] : nullptr;
}

// Calling this twice still starts only one thread.
void HardSIDDevice::startWriteThread()
{
    if (! writeThread.isThreadRunning())
        writeThread.startThread (juce::Thread::Priority::normal);
}

// Waits at most one second here, whereas SIDWriteThread's destructor later waits without limit.
void HardSIDDevice::stopWriteThread()
{
    if (writeThread.isThreadRunning())
    {
        writeThread.signalThreadShouldExit();
        writeThread.waitForThreadToExit (1000);
    }
}

// Packs the pair as value << 8 | register, so value 0x41 for register 4 becomes 0x4104. It takes
// only the queue's lock and touches no shadow, so a direct call goes around the shadow that the
// setters keep.
void HardSIDDevice::writeRegister (juce::uint8 reg, juce::uint8 value)
{
    const juce::ScopedLock sl (writeQueue.queueLock);

    writeQueue.entries[writeQueue.writeIndex] = (juce::uint16) ((value << 8) | reg);
    writeQueue.writeIndex = (writeQueue.writeIndex + 1) % SIDWriteQueue::capacity;

    // One slot always stays empty so that equal indices mean an empty ring. When the writer
    // catches up with the reader, the reader skips forward, losing the oldest entry and keeping
    // 16383.
    if (writeQueue.writeIndex == writeQueue.readIndex)   // run over: drop the oldest
        writeQueue.readIndex = (writeQueue.readIndex + 1) % SIDWriteQueue::capacity;
}

//==============================================================================
// A register made of two nibble fields of one shadow record: store the new
// value in its field and write the whole byte, high field << 4 plus low field.
// Voice-1's record also holds the filter and volume fields.
void HardSIDDevice::setNibble (juce::uint8 reg, SIDVoiceShadow& record, NibbleField high, NibbleField low,
                               NibbleField changed, juce::uint8 value)
{
    // The unchanged field comes from the shadow and the changed one from value. For example,
    // setVolume(15) with modeNibble 1 writes (1 << 4) + 15 = 0x1F to register 24. The shadow is
    // updated only after the write is queued, and both happen under registerLock.
    const juce::SpinLock::ScopedLockType sl (registerLock);
    const auto hi = changed == high ? value : record.*high;
    const auto lo = changed == low ? value : record.*low;
    writeRegister (reg, (juce::uint8) ((hi << 4) + lo));
    record.*changed = value;
}

using S = SIDVoiceShadow;

void HardSIDDevice::setVolume (juce::uint8 volume)
{
    // Values above 15 are ignored rather than clamped, as in the other three filter nibble
    // setters.
    if (volume <= 15)
        setNibble (24, registerShadow[0], &S::modeNibble, &S::volumeNibble, &S::volumeNibble, volume);
}

void HardSIDDevice::setFilterMode (juce::uint8 modeBits)
{
    if (modeBits <= 15)
        setNibble (24, registerShadow[0], &S::modeNibble, &S::volumeNibble, &S::modeNibble, modeBits);
}

void HardSIDDevice::setResonance (juce::uint8 resonance)
{
    if (resonance <= 15)
        setNibble (23, registerShadow[0], &S::resonanceNibble, &S::routingNibble, &S::resonanceNibble, resonance);
}

void HardSIDDevice::setFilterRouting (juce::uint8 routingBits)
{
    if (routingBits <= 15)
        setNibble (23, registerShadow[0], &S::resonanceNibble, &S::routingNibble, &S::routingNibble, routingBits);
}

void HardSIDDevice::setFilterCutoff (juce::uint16 cutoff)
{
    if (cutoff > 2047)
        return;

    const juce::SpinLock::ScopedLockType sl (registerLock);
    auto& s = registerShadow[0];
    // The 11-bit cutoff splits into its low three bits in register 21 and its upper eight in
    // register 22. For example, 1000 gives 0 and 125, and 2047 gives 7 and 255.
    writeRegister (21, (juce::uint8) (cutoff & 7));
    writeRegister (22, (juce::uint8) (cutoff >> 3));
    s.cutoffLo = (juce::uint8) (cutoff & 7);
    s.cutoffHi = (juce::uint8) (cutoff >> 3);
}

// Scales hz by 2^24 / chipClockHz and rounds half up by adding 0.5 before truncating. For example,
// 440 Hz gives about 7492.5 and so 7493. Results outside the int32 range, including infinities,
// and NaN return the int32 minimum.
juce::int32 HardSIDDevice::frequencyWord (float hz) noexcept
{
    // The steps mix double and float on purpose: the chip sees exactly these words.
    double d = 16777216.0 * (double) hz;
    d = d / chipClockHz;
    auto f = (float) d;
    f = (float) ((double) f + 0.5);

    if (! (f >= -2147483648.0f && f < 2147483648.0f))   // also catches NaN
        return std::numeric_limits<juce::int32>::min();

    return (juce::int32) f;
}

void HardSIDDevice::setFrequency (juce::uint8 voice, float hz)
{
    // A negative word or the int32 minimum becomes huge when cast to uint32, so this one check
    // against 0xFFFF drops it, along with anything above about 3848 Hz.
    const auto word = (juce::uint32) frequencyWord (hz);

    if (word > 0xFFFF || ! isVoice (voice))
        return;

    const juce::SpinLock::ScopedLockType sl (registerLock);
    // Voices 1..3 map to shadow records 0..2 and to registers 7 * (voice - 1) + offset, so voice
    // 2's frequency bytes go to registers 7 and 8.
    auto& s = registerShadow[(size_t) voice - 1];
    writeRegister (voiceRegister (voice, 0), (juce::uint8) (word & 0xFF));
    writeRegister (voiceRegister (voice, 1), (juce::uint8) (word >> 8));
    s.freqLo = (juce::uint8) (word & 0xFF);
    s.freqHi = (juce::uint8) (word >> 8);
}

void HardSIDDevice::setPulseWidth (juce::uint8 voice, juce::uint16 width)
{
    if (width > 4095 || ! isVoice (voice))
        return;

    const juce::SpinLock::ScopedLockType sl (registerLock);
    writeRegister (voiceRegister (voice, 2), (juce::uint8) (width & 0xFF));
    // Only the low four bits of the high byte reach offset 3, so width 0x0ABC writes 0xBC and then
    // 0x0A.
    writeRegister (voiceRegister (voice, 3), (juce::uint8) ((width >> 8) & 0x0F));
    registerShadow[(size_t) voice - 1].pw = width;
}

// change receives the current control bits and returns the new ones. The register byte keeps the
// waveform in its high nibble, so gateOn with waveNibble 4 and no bits set writes 0x41.
template <typename Fn>
void HardSIDDevice::setControlBits (juce::uint8 voice, Fn&& change)
{
    if (! isVoice (voice))
        return;

    const juce::SpinLock::ScopedLockType sl (registerLock);
    auto& s = registerShadow[(size_t) voice - 1];
    const auto newBits = (juce::uint8) change (s.controlBits);
    writeRegister (voiceRegister (voice, 4), (juce::uint8) ((s.waveNibble << 4) + newBits));
    s.controlBits = newBits;
}

// The gate is bit 0, so gateOff clears only that bit and leaves the sync and ring bits as they
// were.
void HardSIDDevice::gateOn (juce::uint8 voice)   { setControlBits (voice, [] (int bits) { return bits | 0x01; }); }
void HardSIDDevice::gateOff (juce::uint8 voice)  { setControlBits (voice, [] (int bits) { return bits & 0xFE; }); }

void HardSIDDevice::setSync (juce::uint8 voice, bool on)
{
    setControlBits (voice, [on] (int bits) { return on ? (bits | 0x02) : (bits & ~0x02); });
}

void HardSIDDevice::setRingModulation (juce::uint8 voice, bool on)
{
    setControlBits (voice, [on] (int bits) { return on ? (bits | 0x04) : (bits & ~0x04); });
}

void HardSIDDevice::setWaveform (juce::uint8 voice, juce::uint8 waveformBits)
{
    if (! isVoice (voice))
        return;

    // Noise gets the test bit in this one write: it frees a noise generator
    // that has locked up. The shadow never holds it, so the next write of the
    // control register clears it again.
    constexpr juce::uint8 testBit = 0x08;

    const juce::SpinLock::ScopedLockType sl (registerLock);
    auto& s = registerShadow[(size_t) voice - 1];
    // For example, noise (8) with the gate set writes 0x80 + 1 + 8 = 0x89, while the shadow keeps
    // 8 and 1.
    writeRegister (voiceRegister (voice, 4),
                   (juce::uint8) ((waveformBits << 4) + s.controlBits + (waveformBits >= 8 ? testBit : 0)));
    s.waveNibble = waveformBits;
}

// The envelope setters take their value unchecked: callers pass 0..15.
void HardSIDDevice::setAttack (juce::uint8 voice, juce::uint8 attack)
{
    // Attack sits in the high nibble of offset 5 and decay in its low nibble; sustain and release
    // share offset 6 the same way.
    if (isVoice (voice))
        setNibble (voiceRegister (voice, 5), registerShadow[(size_t) voice - 1], &S::attackNibble, &S::decayNibble, &S::attackNibble, attack);
}

void HardSIDDevice::setDecay (juce::uint8 voice, juce::uint8 decay)
{
    if (isVoice (voice))
        setNibble (voiceRegister (voice, 5), registerShadow[(size_t) voice - 1], &S::attackNibble, &S::decayNibble, &S::decayNibble, decay);
}

void HardSIDDevice::setSustain (juce::uint8 voice, juce::uint8 sustain)
{
    if (isVoice (voice))
        setNibble (voiceRegister (voice, 6), registerShadow[(size_t) voice - 1], &S::sustainNibble, &S::releaseNibble, &S::sustainNibble, sustain);
}

void HardSIDDevice::setRelease (juce::uint8 voice, juce::uint8 release)
{
    if (isVoice (voice))
        setNibble (voiceRegister (voice, 6), registerShadow[(size_t) voice - 1], &S::sustainNibble, &S::releaseNibble, &S::releaseNibble, release);
}

void HardSIDDevice::reset()
{
    if (driverReady && status == ready)
    {
        // The device is touched only with a ready driver and a device present; deviceIndex is cut
        // to its low byte for the driver calls.
        const auto device = (juce::uint8) (deviceIndex & 0xFF);
        reinterpret_cast<HardSIDLockFunction> (driverFunctions[lockFn]) (device);
        reinterpret_cast<HardSIDResetFunction> (driverFunctions[resetFn]) (device);
        reinterpret_cast<HardSIDFlushFunction> (driverFunctions[flushFn]) (device);

        {
            const juce::SpinLock::ScopedLockType sl (registerLock);
            // Queued under registerLock, so it cannot land between the two writes of another
            // setter.
            writeRegister (0, 0);
        }

        // The chip needs time after its reset. Nothing is locked while we wait,
        // so the audio thread's setters go on meanwhile.
        juce::Thread::sleep (resetPauseMs);

        // The clearing writes and the shadow reset share one lock so that no setter lands between
        // them. Anything a setter queued for registers below 24 during the pause is followed by
        // these zeros.
        const juce::SpinLock::ScopedLockType sl (registerLock);

        for (int reg = 0; reg < clearedRegisters; ++reg)
            writeRegister ((juce::uint8) reg, 0);

        registerShadow = {};
        return;
    }

    // Without a usable device, only the shadow is cleared and nothing is queued.
    const juce::SpinLock::ScopedLockType sl (registerLock);
    registerShadow = {};
}

std::array<SIDVoiceShadow, 3> HardSIDDevice::getShadow() const
{
    // Copies all three records under registerLock, so a setter's half-finished update never shows.
    const juce::SpinLock::ScopedLockType sl (registerLock);
    return registerShadow;
}

juce::Array<juce::uint16> HardSIDDevice::getPendingWrites() const
{
    juce::Array<juce::uint16> result;
    const juce::ScopedLock sl (writeQueue.queueLock);

    // Walks from oldest to newest without consuming anything; equal indices give an empty array.
    for (int i = writeQueue.readIndex; i != writeQueue.writeIndex; i = (i + 1) % SIDWriteQueue::capacity)
        result.add (writeQueue.entries[i]);

    return result;
}
