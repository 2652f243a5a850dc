/*
 * Times the whole processor over a fixed set of cases at 48 kHz in 512-sample blocks. Each case is
 * a setup function, a note count and a key list. Every run builds a fresh processor, applies the
 * setup, prepares it, sends the note-ons in the first block and renders the requested seconds. The
 * rendering thread's CPU time and the wall time of each run are scaled to exact seconds of audio,
 * and the median of the runs becomes one printed row.
 */
#include "Tools/RenderBench.h"

#include "Plugin/PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace myr
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Takes a plain value in the parameter's own units and converts it to 0..1; the id must name a
// parameter of the layout.
void set (MyrtoneAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.getValueTreeState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void heaviestOscillators (MyrtoneAudioProcessor& proc)
{
    const std::pair<const char*, float> values[] = {
        { "voiceMode", 0 },       { "osc1Voices", 16 }, { "osc2Voices", 16 }, { "filterResonance", 10 },
        { "filterCutoff", 1200 }, { "fmAmount", 4 },    { "osc2Sync", 1 },    { "pitchEnvOn", 1 },
        { "mixOsc2", 6 },         { "mixNoise", 2 },    { "envSustain", 8 },  { "filterEnvSustain", 8 },
    };
    for (auto [id, v] : values)
        set (proc, id, v);
}

void everything (MyrtoneAudioProcessor& proc)
{
    heaviestOscillators (proc);
    const std::pair<const char*, float> values[] = {
        { "distDrive", 5 },   { "distMix", 0.5f },   { "distOversample", 1 }, { "distFilterOn", 1 },
        { "delayMix", 0.3f }, { "chorusMix", 0.4f }, { "flangerMix", 0.3f },  { "reverbMix", 0.3f },
        { "eqLowType", 1 },   { "eqHighType", 1 },   { "eqLowSlope", 3 },     { "eqHighSlope", 3 },
    };
    for (auto [id, v] : values)
        set (proc, id, v);
    // Turns on every bit below bit 60 of the patch mask.
    proc.setPatchMask ((int64_t (1) << 60) - 1);
}

void polyMode (MyrtoneAudioProcessor& proc)
{
    set (proc, "voiceMode", 0);
}

// Keys 48, 51, 54, ... (minor thirds up from C3) unless a case names its own.
const int risingThirds[] = { 48, 51, 54, 57, 60, 63, 66, 69 };
const int openChord[] = { 48, 55, 60, 64, 67, 72, 76, 79 };

struct Case
{
    const char* name;
    void (*setUp) (MyrtoneAudioProcessor&);
    int notes;
    // notes counts keys taken from the front of keys, so it must not exceed the eight entries of
    // either array.
    const int* keys = risingThirds;
};

const Case cases[] = {
    { "default patch, one note", [] (MyrtoneAudioProcessor&) {}, 1 },
    { "8-note Poly chord, default patch", polyMode, 8, openChord },
    { "8-voice chord, heaviest oscillators", heaviestOscillators, 8 },
    { "8-voice chord, heaviest, all effects and cables", everything, 8 },
    { "arpeggiator 1/16 at 240 BPM",
      [] (MyrtoneAudioProcessor& p)
      {
          set (p, "arpOn", 1);
          set (p, "arpSync", 1);
          set (p, "arpDivision", 4);
          set (p, "bpm", 240);
          set (p, "arpOctaves", 2);
      },
      4 },
};

// CPU time of the calling thread: what the rendering costs, whatever else the machine is doing.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

struct Timing
{
    double cpu = 0.0, wall = 0.0;
};

// Seconds of CPU and wall time that rendering `seconds` of audio takes.
Timing timeOneRun (const Case& c, double seconds)
{
    MyrtoneAudioProcessor proc;
    // Setup runs before prepareToPlay, so preparation sees the case's parameters; a fresh
    // processor per run keeps the runs independent.
    c.setUp (proc);
    proc.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int k = 0; k < c.notes; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, c.keys[k], (juce::uint8) 100), 0);

    const int blocks = (int) (seconds * sampleRate / blockSize);
    const double cpuStart = threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        proc.processBlock (buffer, midi);
        // Cleared after the first block, so the note-ons sound once at sample 0 and are held for
        // the whole run.
        midi.clear();
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    // Scaled to exactly `seconds` of audio (the run renders whole blocks only).
    const double scale = seconds / (blocks * blockSize / sampleRate);
    return { cpu * scale, wall.count() * scale };
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    // With an odd count this is the middle value; with an even count it is the upper of the two
    // middle ones. runs must be at least 1.
    return values[values.size() / 2];
}
} // namespace

int runRenderBenchmark (double secondsPerRun, int runs)
{
    std::printf ("%-50s %12s %14s %12s\n", "case (48 kHz, 512-sample blocks)", "x real time", "ns/sample",
                 "wall x real");
    for (const auto& c : cases)
    {
        std::vector<double> cpu, wall;
        for (int r = 0; r < runs; ++r)
        {
            const auto t = timeOneRun (c, secondsPerRun);
            cpu.push_back (t.cpu);
            wall.push_back (t.wall);
        }
        const double cpuMedian = median (cpu);
        // Example: 10 s rendered in 0.5 s of CPU prints 20.0 times real time and 0.5e9 / 480000 ≈
        // 1041.7 ns per sample.
        std::printf ("%-50s %12.1f %14.1f %12.1f\n", c.name, secondsPerRun / cpuMedian,
                     cpuMedian * 1.0e9 / (secondsPerRun * sampleRate), secondsPerRun / median (wall));
    }
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    std::printf ("peak memory: %.1f MB\n", (double) usage.ru_maxrss / 1024.0);
    return 0;
}
} // namespace myr
