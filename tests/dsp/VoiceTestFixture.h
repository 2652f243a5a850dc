#pragma once

#include "../support/RecordRows.h"
#include "DSP/Voice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <vector>

namespace myr::test
{
// Owns a value for every voice parameter, at the table's defaults, and the record pointing at them.
struct VoicePatch
{
#define X_ROW(name, value) std::atomic<float> name { (float) (value) };
    MYR_RECORD_ROWS_V
#undef X_ROW
    std::atomic<float> midiPitchBend { 0.0f };

    VoiceParams params() const
    {
        VoiceParams p;
#define X_ROW(name, value) p.name = &name;
        MYR_RECORD_ROWS_V
#undef X_ROW
        p.midiPitchBend = &midiPitchBend;
        return p;
    }

    // A steady tone: no filter, the amplitude held at the velocity after a 3 ms attack.
    void steady()
    {
        filterOn = 0.0f;
        envSustain = 10.0f;
    }
};

// One voice driven block by block, its mono output collected.
struct VoiceRig
{
    explicit VoiceRig (double rate = 48000.0, int block = 512)
        : sampleRate (rate),
          blockSize (block)
    {
        voice.prepare (sampleRate);
    }

    // Renders numSamples in blocks and returns channel 0.
    std::vector<float> render (int numSamples, uint64_t mask = 0, const float* lfo1 = nullptr,
                               const VoiceMonitorBuffers* monitorIn = nullptr,
                               VoiceMonitorBuffers* monitorOut = nullptr)
    {
        const auto params = patch.params();
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            buffer.clear();
            voice.render (buffer, 0, n, params, lfo1 != nullptr ? lfo1 + done : nullptr, nullptr, mask, monitorIn,
                          monitorOut);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }
        return out;
    }

    void noteOn (int note, float velocity = 1.0f, float detuneCents = 0.0f)
    {
        voice.noteOn (note, velocity, patch.params(), detuneCents);
    }

    double sampleRate;
    int blockSize;
    VoicePatch patch;
    Voice voice;
};

inline double rms (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min (to, x.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}

// Magnitude of the Hann-windowed signal's component at one frequency, scaled so a sine of amplitude A reads A.
inline double magnitudeAt (const std::vector<float>& x, double sampleRate, double frequency, size_t from = 0)
{
    const size_t n = x.size() - from;
    const double pi = juce::MathConstants<double>::pi;
    // Rotating phasors for the component and for the window's cosine.
    const std::complex<double> step = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
    const std::complex<double> windowStep = std::polar (1.0, 2.0 * pi / (double) n);
    std::complex<double> phasor = 1.0, windowPhasor = 1.0, sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        sum += (0.5 - 0.5 * windowPhasor.real()) * (double) x[from + i] * phasor;
        phasor *= step;
        windowPhasor *= windowStep;
    }
    const double re = sum.real(), im = sum.imag();
    return 4.0 * std::sqrt (re * re + im * im) / (double) n;
}

// The frequency of the strongest component within +-halfWidth Hz of a guess, to about a hundredth of a Hz.
inline double peakFrequencyNear (const std::vector<float>& x, double sampleRate, double guess, double halfWidth,
                                 size_t from = 0)
{
    double best = guess, bestMagnitude = -1.0;
    for (double step = halfWidth / 10.0; step > 0.0005; step /= 10.0)
    {
        const double centre = best;
        for (int i = -10; i <= 10; ++i)
        {
            const double f = centre + i * step;
            const double m = magnitudeAt (x, sampleRate, f, from);
            if (m > bestMagnitude)
            {
                bestMagnitude = m;
                best = f;
            }
        }
    }
    return best;
}

inline double cents (double ratio)
{
    return 1200.0 * std::log2 (ratio);
}
} // namespace myr::test
