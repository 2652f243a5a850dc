// The instrument built and run without the plug-in wrapper: only juce_core, juce_audio_basics,
// juce_audio_formats and juce_dsp are linked. It plays golden render (a), the default patch with one note,
// from parameter values held in plain atomics, and must give the same samples as the whole processor did.

#include "Engine/Synth.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <cstdio>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSamples = 12000; // as the golden file: 0.25 s at 48 kHz
constexpr int kNoteOffAt = 7200;
// The plug-in's parameters store a skewed default through its normalised form, which can move it by a
// rounding step (for instance the cutoff's 20000); that must stay far below anything audible.
constexpr float kTolerance = 1.0e-5f;

int fail (const char* what)
{
    std::fprintf (stderr, "synth alone: %s\n", what);
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: myrtone-synth-alone GOLDEN.wav");

    std::array<std::atomic<float>, myr::numParameters> values;
    for (int i = 0; i < myr::numParameters; ++i)
        values[(size_t) i].store (myr::parameterTable[i].defaultValue);

    myr::Synth synth;
    synth.attachParameters ([&values] (const char* id)
                            { return &values[(size_t) (myr::findParameter (id) - myr::parameterTable)]; });
    synth.seedRandomGenerators (1);
    synth.prepare (kRate, kBlock);

    juce::AudioBuffer<float> out (2, kSamples);
    for (int pos = 0; pos < kSamples; pos += kBlock)
    {
        const int n = std::min (kBlock, kSamples - pos);
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, pos, n);
        juce::MidiBuffer midi;
        if (pos == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        if (kNoteOffAt >= pos && kNoteOffAt < pos + n)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), kNoteOffAt - pos);
        synth.process (block, midi);
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (juce::File (juce::String::fromUTF8 (argv[1])).createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2 || reader->lengthInSamples != kSamples)
        return fail ("cannot read the golden file");
    juce::AudioBuffer<float> expected (2, kSamples);
    reader->read (&expected, 0, kSamples, 0, true, true);

    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSamples; ++i)
            largest = std::max (largest, std::abs (out.getSample (ch, i) - expected.getSample (ch, i)));
    if (! (largest <= kTolerance) || expected.getMagnitude (0, kSamples) < 0.01f)
    {
        std::fprintf (stderr, "synth alone: largest difference from the golden file %g\n", (double) largest);
        return 1;
    }
    std::printf ("synth alone: matches the golden file (largest difference %g)\n", (double) largest);
    return 0;
}
