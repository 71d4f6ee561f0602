#include "TavikAudioProcessor.h"

#include <algorithm>
#include <cmath>

/*
    Block processing and the note engine.

    Every MIDI event of a block is handled at once, in buffer order; sample
    positions are not used. Notes go to the mono or the poly engine with
    engineLock held for the event. Controllers and the wheel live in
    Controllers.cpp.
*/

namespace
{
    enum PlayMode      { retriggerMode = 0, legatoPlayMode = 1, lastStepMode = 2 };
    enum NotePriority  { lastNotePriority = 0, highNotePriority = 1, lowNotePriority = 2 };

    constexpr float velocityToVolume = 0.11811024f;   // 15/127 in single precision

    int noteNumberOf (const juce::MidiMessage& m) noexcept   { return m.getRawData()[1]; }
    int velocityOf (const juce::MidiMessage& m) noexcept     { return m.getRawData()[2]; }

    const juce::MidiMessage& noteOf (const juce::MidiMessage& m) noexcept   { return m; }
    const juce::MidiMessage& noteOf (const VoiceNoteEntry& e) noexcept      { return e.note; }

    // The held note with the highest (or lowest) number; the earliest entry
    // wins among equal numbers.
    template <typename List>
    int indexOfExtremeNote (const List& notes, bool highest) noexcept
    {
        int best = 0;

        for (int i = 1; i < notes.size(); ++i)
        {
            const auto n = noteNumberOf (notes.getReference (i));
            const auto b = noteNumberOf (notes.getReference (best));

            if (highest ? n > b : n < b)
                best = i;
        }

        return best;
    }

    // The first entry with this note number, whatever its channel.
    template <typename List>
    int indexOfNote (const List& list, int noteNumber) noexcept
    {
        for (int i = 0; i < list.size(); ++i)
            if (noteNumberOf (noteOf (list.getReference (i))) == noteNumber)
                return i;

        return -1;
    }

    // A voice's played frequency: its note frequency, bent when the voice
    // follows the pitch bend.
    double bentFrequency (const TavikAudioProcessor& p, int voiceIndex) noexcept
    {
        const auto base = p.baseFrequency[voiceIndex];
        return p.bendAssign[voiceIndex] ? TavikAudioProcessor::bendFrequency (base, p.pitchBend) : base;
    }

    // The first of voices 1, 2, 3 that no entry uses; the caller has made room.
    template <typename List>
    int firstFreeVoice (const List& voiceNotes) noexcept
    {
        int voice = 1;

        for (; voice < TavikAudioProcessor::numVoices; ++voice)
            if (std::none_of (voiceNotes.begin(), voiceNotes.end(),
                              [voice] (const VoiceNoteEntry& e) { return e.voice == voice; }))
                break;

        return voice;
    }
}

//==============================================================================
void TavikAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    buffer.clear();

    // The keyboard state takes its own lock; ours is not held here.
    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    for (const auto metadata : midiMessages)
    {
        // System messages (clock, SysEx ...) never concern the engine, and a
        // long SysEx would cost an allocation to turn into a message.
        if (metadata.numBytes < 1 || metadata.data[0] >= 0xF0)
            continue;

        handleMidiEvent (metadata.getMessage());
    }
}

/*  While the host bypasses the synth it starts no note and moves no
    setting. The notes held when the bypass began are released at once, so
    the chip falls silent and play resumes from a clean state: a key's
    note-off that arrives meanwhile would find nothing to close later. The
    keyboard display still follows the keys. */
void TavikAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    buffer.clear();
    keyboardState.processNextMidiBuffer (midiMessages, 0, buffer.getNumSamples(), true);
    releaseAllNotes();
}

void TavikAudioProcessor::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto type = data[0] & 0xF0;
    const auto channel = (data[0] & 0x0F) + 1;

    if (type != 0x80 && type != 0x90 && type != 0xB0 && type != 0xE0)
        return;   // polyphonic aftertouch, program change, channel pressure

    if (message.getRawDataSize() < 3)
        return;   // cut short: it carries no note, controller or wheel value

    // Malformed: a data byte is never above 127. A note-off's velocity is
    // never used, so a note-off with a good note number still ends its note.
    if (((type == 0x80 ? data[1] : (data[1] | data[2])) & 0x80) != 0)
        return;

    {
        const juce::ScopedLock sl (engineLock);

        if (midiChannel != 0 && midiChannel != channel)
            return;

        if (type == 0x90 && velocityOf (message) > 0)
        {
            handleNoteOn (message);
            return;
        }

        if (type == 0x80 || type == 0x90)
        {
            handleNoteOff (message);
            return;
        }
    }

    // Controllers and the wheel enter parameterChanged and the framework's
    // announcement with our lock free.
    if (type == 0xE0)
        handlePitchWheel (message);
    else
        handleController (message);
}

//==============================================================================
// Called with engineLock held.
void TavikAudioProcessor::handleNoteOn (const juce::MidiMessage& message)
{
    if (polyMode.load (std::memory_order_relaxed))
    {
        if (voiceNotes.size() >= numVoices)
        {
            const auto oldest = voiceNotes.getFirst();
            noteOff (oldest.note, oldest.voice);
            voiceNotes.remove (0);
        }

        const auto voice = firstFreeVoice (voiceNotes);

        // Listed before noteOn: if every note is let go while noteOn has
        // the lock free, the entry goes with them.
        voiceNotes.add ({ voice, message });
        noteOn (message, true, voice);
        return;
    }

    if (heldNotes.size() >= maxHeldNotes)
        heldNotes.remove (0);

    heldNotes.add (message);

    if (heldNotes.size() == 1)
    {
        currentNote = message;
        noteOn (message, true, 0);
        return;
    }

    const auto n = noteNumberOf (message);
    auto target = message;

    if (notePriority == highNotePriority || notePriority == lowNotePriority)
    {
        const auto highest = notePriority == highNotePriority;
        const auto& extreme = heldNotes.getReference (indexOfExtremeNote (heldNotes, highest));

        if (highest ? noteNumberOf (extreme) > n : noteNumberOf (extreme) < n)
            return;   // only recorded

        target = extreme;
    }

    if (legatoMode == retriggerMode)
    {
        noteOff (currentNote, 0);
        currentNote = target;
        noteOn (target, true, 0);
    }
    else
    {
        currentNote = target;
        noteOn (target, false, 0);
    }
}

// Called with engineLock held.
void TavikAudioProcessor::handleNoteOff (const juce::MidiMessage& message)
{
    const auto n = noteNumberOf (message);

    if (polyMode.load (std::memory_order_relaxed))
    {
        const auto index = indexOfNote (voiceNotes, n);

        if (index < 0)
            return;

        const auto entry = voiceNotes[index];
        noteOff (entry.note, entry.voice);
        voiceNotes.remove (index);
        return;
    }

    const auto index = indexOfNote (heldNotes, n);

    if (index < 0)
        return;

    if (heldNotes.size() == 1)
    {
        noteOff (message, 0);
        heldNotes.remove (index);
        return;
    }

    if (legatoMode == retriggerMode)
        noteOff (message, 0);

    heldNotes.remove (index);

    const auto target = [this]
    {
        switch (notePriority)
        {
            case highNotePriority:  return heldNotes[indexOfExtremeNote (heldNotes, true)];
            case lowNotePriority:   return heldNotes[indexOfExtremeNote (heldNotes, false)];
            default:                return heldNotes.getLast();
        }
    }();

    noteOn (target, legatoMode != lastStepMode, 0);
    currentNote = target;
}

/*  Releases every held note in either mode: both lists are emptied and every
    open gate closes, whether or not a list still named its note. All notes
    off, all sound off, a bypass, a suspend, a change of the MIDI channel and
    an init come here. A gate that is closed already gets no write, so with
    nothing sounding it writes nothing. It takes engineLock itself and calls
    nothing that needs it freed again, so it may be called with the lock held
    or free.
*/
void TavikAudioProcessor::releaseAllNotes()
{
    const juce::ScopedLock sl (engineLock);

    ++notesReleased;
    voiceNotes.clearQuick();
    heldNotes.clearQuick();
    midiActivity.store (false, std::memory_order_relaxed);

    const auto shadow = hardSIDDevice->getShadow();

    for (int i = 0; i < numVoices; ++i)
    {
        voiceTriggered[i].store (false, std::memory_order_relaxed);
        gateState[i] = false;

        if ((shadow[(size_t) i].controlBits & 0x01) != 0)
            hardSIDDevice->gateOff ((juce::uint8) (i + 1));
    }
}

//==============================================================================
/*  Called by the note handling with engineLock held exactly once, so the
    ScopedUnlock below really frees it. The velocity step goes through the
    framework's parameter notification, which holds the parameter's listener
    locks while it calls parameterChanged (taking engineLock); holding ours
    across it would take the two in the opposite order to the message thread.
*/
void TavikAudioProcessor::noteOn (juce::MidiMessage note, bool retrigger, int voice)
{
    if (velToVolume)
    {
        const auto releasedBefore = notesReleased;

        {
            const juce::ScopedUnlock unlocked (engineLock);
            setVolumeFromVelocity (note);
        }

        // Every note was let go while the lock was free (a mode switch, an
        // init, a suspend, a channel change ...): the lists and the gates
        // were cleared, and this note went with them.
        if (notesReleased != releasedBefore)
            return;
    }

    const auto poly = polyMode.load (std::memory_order_relaxed);
    midiActivity.store (true, std::memory_order_relaxed);

    const auto n = noteNumberOf (note);

    if (! poly)
    {
        for (int i = 0; i < numVoices; ++i)
            baseFrequency[i] = noteFrequency (n, i);

        applyPitchBend (true);

        for (int i = 0; i < numVoices; ++i)
        {
            if (! voiceOn[i])
                continue;

            const auto v = (juce::uint8) (i + 1);
            hardSIDDevice->setFrequency (v, (float) playFrequency[i]);

            if (retrigger)
            {
                voiceTriggered[i].store (true, std::memory_order_relaxed);
                hardSIDDevice->gateOn (v);
            }

            gateState[i] = true;
        }

        return;
    }

    if (voice < 1 || voice > numVoices)
        return;

    const auto i = voice - 1;
    voiceTriggered[i].store (true, std::memory_order_relaxed);
    baseFrequency[i] = noteFrequency (n, i);
    playFrequency[i] = bentFrequency (*this, i);
    hardSIDDevice->setFrequency ((juce::uint8) voice, (float) playFrequency[i]);
    hardSIDDevice->gateOn ((juce::uint8) voice);
}

// Called with engineLock held.
void TavikAudioProcessor::noteOff (juce::MidiMessage, int voice)
{
    midiActivity.store (false, std::memory_order_relaxed);

    if (! polyMode.load (std::memory_order_relaxed))
    {
        // A voice switched off while its note sounded is closed all the same.
        for (int i = 0; i < numVoices; ++i)
        {
            if (! (voiceOn[i] || gateState[i]))
                continue;

            voiceTriggered[i].store (false, std::memory_order_relaxed);
            hardSIDDevice->gateOff ((juce::uint8) (i + 1));
            gateState[i] = false;
        }

        return;
    }

    if (voice < 1 || voice > numVoices)
        return;

    voiceTriggered[voice - 1].store (false, std::memory_order_relaxed);
    hardSIDDevice->gateOff ((juce::uint8) voice);
}

// Called with engineLock held.
void TavikAudioProcessor::applyPitchBend (bool noWrite)
{
    for (int i = 0; i < numVoices; ++i)
        playFrequency[i] = bentFrequency (*this, i);

    if (noWrite)
        return;

    // Poly mode plays every voice whatever its switch says, so it bends them all.
    const auto poly = polyMode.load (std::memory_order_relaxed);

    for (int i = 0; i < numVoices; ++i)
        if (voiceOn[i] || poly)
            hardSIDDevice->setFrequency ((juce::uint8) (i + 1), (float) playFrequency[i]);
}

/*  The bend is exponential: b × 2^(p / 8191). It gives b at p = 0, one octave
    down at -8191 and one up at +8191, and rises evenly in pitch between; the
    wheel's lowest position, -8192, lands a hair below b / 2.
*/
double TavikAudioProcessor::bendFrequency (double baseHz, float bendAmount) noexcept
{
    return baseHz * std::exp2 ((double) bendAmount / 8191.0);
}

// The note's frequency for one voice, before the bend: the voice's octave and
// semitone shift the note, its cent offset and the global tune the pitch.
double TavikAudioProcessor::noteFrequency (int noteNumber, int voiceIndex) const noexcept
{
    const auto k = noteNumber - 69 + 12 * octave[voiceIndex] + semitone[voiceIndex];
    const float c = tune + cent[voiceIndex];

    return std::pow (2.0, (double) c / 1200.0) * (std::pow (2.0, k / 12.0) * 440.0);
}

/*  "SidVol" follows the velocity through the parameter itself, so host,
    editor and parameterChanged hear of it the framework's thread-safe way.
    The velocity gives the nearest whole volume; when the parameter holds it
    already, nothing is set and the host hears nothing. A volume that
    controller 7 set gives way too, even when the parameter already holds
    the velocity's volume: each note plays at its own.
    Called with engineLock free.
*/
void TavikAudioProcessor::setVolumeFromVelocity (const juce::MidiMessage& note)
{
    const auto wanted = volumeParameter->getNormalisableRange().snapToLegalValue ((float) velocityOf (note) * velocityToVolume);

    if (wanted != volumeParameter->convertFrom0to1 (volumeParameter->getValue()))
        volumeParameter->setValueNotifyingHost (volumeParameter->convertTo0to1 (wanted));

    takeParameterBack (volumeParameter->getParameterIndex(), false);
}
