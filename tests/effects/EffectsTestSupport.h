/*
 * Test fixture that owns a MasterEffects chain and its parameter values, switches every effect off
 * and prepares at 44.1 kHz before each test. Helpers build signals (noise, sine, impulse), push
 * buffers through the chain in blocks, and measure results (RMS, the transfer magnitude at one
 * frequency, decibels, buffer equality). sine and magnitudeAt use the rate stored by the last
 * prepare, so a test that changes rate must prepare first.
 */
#pragma once

#include "EffectParamValues.h"
#include "Effects/MasterEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace myr::testing
{
// A chain with its parameter values, every switch off; tests switch on what they measure.
class EffectsChain : public ::testing::Test
{
protected:
    static constexpr int blockSize = 512;

    // The rate is kept so that sine and magnitudeAt match the rate the chain was prepared at.
    void prepare (double rate)
    {
        sampleRate = rate;
        fx->prepare (rate, blockSize);
    }

    void SetUp() override
    {
        values.setAllSwitches (false);
        prepare (44100.0);
    }

    // Processes the buffer in place in blocks of blockSize samples.
    void run (juce::AudioBuffer<float>& buffer, int block = blockSize)
    {
        // The last block may be shorter: 4096 samples in blocks of 333 give 12 full blocks and one
        // of 100.
        for (int start = 0; start < buffer.getNumSamples(); start += block)
        {
            const int len = juce::jmin (block, buffer.getNumSamples() - start);
            // The view aliases the buffer's channels from start, so the chain writes in place; the
            // record is read each block, so values changed between runs take effect.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, len);
            fx->process (view, values.record);
        }
    }

    // Renders a unit impulse at sample 0 into both channels.
    juce::AudioBuffer<float> impulseResponse (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        run (buffer);
        return buffer;
    }

    // A fixed seed gives the same noise on every call, uniform in [-level, level).
    static juce::AudioBuffer<float> noise (int channels, int numSamples, float level = 0.5f, int seed = 1)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, level * (2.0f * random.nextFloat() - 1.0f));
        return buffer;
    }

    juce::AudioBuffer<float> sine (double frequency, int numSamples, float amplitude = 0.5f) const
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto v =
                amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        return buffer;
    }

    static float rms (const juce::AudioBuffer<float>& b, int channel, int start, int length)
    {
        return b.getRMSLevel (channel, start, length);
    }

    // Magnitude of the transfer function given by an impulse response, at one frequency.
    double magnitudeAt (const float* response, int length, double frequency) const
    {
        // A single-frequency DFT of the response: the sum of h[i] · e^(-j2πfi/fs); a unit impulse
        // at 0 gives magnitude 1 at every frequency.
        std::complex<double> sum;
        for (int i = 0; i < length; ++i)
            sum += (double) response[i]
                   * std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        return std::abs (sum);
    }

    double sampleRate = 44100.0;
    EffectParamValues values;
    // Held by pointer so a test can swap in a fresh chain, which then needs its own prepare.
    std::unique_ptr<MasterEffects> fx = std::make_unique<MasterEffects>();
};

inline void expectBuffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                float tolerance = 0.0f)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            // A tolerance of zero or less demands exact equality; ASSERT stops at the first
            // mismatch.
            if (tolerance <= 0.0f)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
            else
                ASSERT_NEAR (a.getSample (c, i), b.getSample (c, i), tolerance) << "channel " << c << " sample " << i;
        }
}

inline double toDb (double gain)
{
    // A gain of 0.5 gives about −6.02 dB; a gain of 0 gives minus infinity.
    return 20.0 * std::log10 (gain);
}
} // namespace myr::testing
