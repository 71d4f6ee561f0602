// A small plug-in host for the Windows build, run under Wine by
// tests/windows_test.sh. It loads the VST3 library and the VST2 library with
// JUCE's hosting, checks the identity a host reads, and plays a note; the
// stand-in driver beside this program logs the writes that reach it to the
// file named by TAVIK_HARDSID_LOG, and the note must show there as voice 1's
// frequency for 440 Hz with its gate on.
//
// Usage: tavik_windows_host.exe <VST3 library> <VST2 library>
// Prints one line per check and "N passed, N failed" at the end.
#include "MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
int passed = 0, failed = 0;

bool check (bool ok, const juce::String& what)
{
    std::printf ("%s: %s\n", ok ? "ok" : "FAIL", what.toRawUTF8());
    std::fflush (stdout);
    (ok ? passed : failed)++;
    return ok;
}

struct LoggedWrite { int reg, value; };

// The driver's log from byte `from` on: "<cycle> <register> <value>" lines.
std::vector<LoggedWrite> loggedWrites (std::streamoff from)
{
    std::vector<LoggedWrite> writes;
    const char* path = std::getenv ("TAVIK_HARDSID_LOG");

    if (path == nullptr)
        return writes;

    std::ifstream in (path, std::ios::binary);
    in.seekg (from);
    std::string line;

    while (std::getline (in, line))
    {
        std::istringstream fields (line);
        unsigned long long cycle;
        int reg, value;

        if (fields >> cycle >> reg >> value)
            writes.push_back ({ reg, value });
    }

    return writes;
}

std::streamoff logSize()
{
    const char* path = std::getenv ("TAVIK_HARDSID_LOG");
    std::ifstream in (path != nullptr ? path : "", std::ios::binary | std::ios::ate);
    return in ? (std::streamoff) in.tellg() : 0;
}

bool hasWrite (const std::vector<LoggedWrite>& writes, int reg, const std::function<bool (int)>& valueMatches)
{
    for (const auto& w : writes)
        if (w.reg == reg && valueMatches (w.value))
            return true;

    return false;
}

int voice1FrequencyWord (const std::vector<LoggedWrite>& writes)
{
    int lo = -1, hi = -1;

    for (const auto& w : writes)
    {
        if (w.reg == 0) lo = w.value;
        if (w.reg == 1) hi = w.value;
    }

    return lo < 0 || hi < 0 ? -1 : (hi << 8) | lo;
}

void tryPlugin (juce::AudioPluginFormat& format, const juce::String& path)
{
    const auto kind = format.getName();
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, path);

    if (! check (types.size() == 1, kind + " library lists one plug-in: " + path))
        return;

    const auto& d = *types[0];
    check (d.name == "TAVIK-Pim", kind + " name \"" + d.name + "\"");
    check (d.manufacturerName == TAVIK_EXPECTED_VENDOR, kind + " vendor \"" + d.manufacturerName + "\"");
    // JUCE's VST2 hosting on Windows reads the version from the library's
    // version resource (the file version); the VST3 factory states it.
    check (d.version == (kind == "VST" ? "0.9.7.0" : "0.9.7"), kind + " version \"" + d.version + "\"");
    check (d.isInstrument, kind + " is an instrument");

    if (kind == "VST")
        check (d.uniqueId == 0x54617632, kind + " unique ID " + juce::String::toHexString (d.uniqueId) + " (\"Tav2\")");

    const auto startOfLog = logSize();
    juce::String error;
    auto plugin = format.createInstanceFromDescription (d, 44100.0, 512, error);

    if (! check (plugin != nullptr, kind + " instance created " + error))
        return;

    check (plugin->getNumPrograms() == 3 && plugin->getProgramName (0) == "init 1",
           kind + " programs: " + juce::String (plugin->getNumPrograms()) + ", first \"" + plugin->getProgramName (0) + "\"");

    // The start-up settings end with the pulse waveform of voice 3.
    check (eventually ([&] { return hasWrite (loggedWrites (startOfLog), 18, [] (int v) { return v == 0x40; }); }, 60.0),
           kind + " start-up settings reached the driver");

    const auto beforeNote = logSize();
    plugin->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    plugin->processBlock (audio, midi);

    check (eventually ([&] { return hasWrite (loggedWrites (beforeNote), 4, [] (int v) { return (v & 1) != 0; }); }, 60.0),
           kind + " note A4 reached the driver: voice 1 gate on");

    const auto word = voice1FrequencyWord (loggedWrites (beforeNote));
    const auto expectedWord = 440.0 * 16777216.0 / 985248.4375;
    check (std::abs (word - expectedWord) <= 2.0, kind + " voice 1 frequency word " + juce::String (word) + " for 440 Hz");

    plugin->releaseResources();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <VST3 library> <VST2 library>\n", argv[0]);
        return 2;
    }

    {
        juce::ScopedJuceInitialiser_GUI gui;
        juce::VST3PluginFormat vst3;
        juce::VSTPluginFormat vst2;
        tryPlugin (vst3, argv[1]);
        tryPlugin (vst2, argv[2]);
    }

    std::printf ("windows host: %d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
