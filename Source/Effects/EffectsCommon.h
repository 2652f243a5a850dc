#pragma once

#include "Effects/LinearDelayLine.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace myr
{
// Every delay in the chain: a line with linear interpolation, used on its channel 0.
using EffectDelayLine = LinearDelayLine;

// A raw parameter value; a record that was never filled reads as 0 (every switch off).
inline float loadParam (const std::atomic<float>* p) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : 0.0f;
}

inline bool switchOn (const std::atomic<float>* p) noexcept
{
    return loadParam (p) >= 0.5f;
}

inline int choiceIndex (const std::atomic<float>* p) noexcept
{
    return static_cast<int> (loadParam (p));
}

// Capacity rule of the chain's lines: the product truncated toward zero, plus four samples of headroom.
inline int lineCapacity (double seconds, double sampleRate) noexcept
{
    return static_cast<int> (seconds * sampleRate) + 4;
}

// Prepares a line for one channel and gives it room for delays of 0..capacity samples (clears it).
inline void prepareLine (EffectDelayLine& line, double sampleRate, int maxBlockSize, int capacity)
{
    line.prepare ({ sampleRate, static_cast<juce::uint32> (juce::jmax (1, maxBlockSize)), 1 });
    line.setMaximumDelayInSamples (capacity);
}

// Gives a biquad a new coefficient set (b0, b1, b2, a0, a1, a2). The framework normalises by a0 and
// reuses the storage it already holds, so this does not allocate once the filter is a biquad.
inline void setBiquad (juce::dsp::IIR::Filter<float>& filter, const std::array<float, 6>& c) noexcept
{
    *filter.coefficients = c;
}

// Runs a block of one channel through a biquad with the framework's block loop (the same transposed
// direct form II as its per-sample call, with tiny states snapped to zero at the end of the block).
inline void runBiquad (juce::dsp::IIR::Filter<float>& filter, float* data, int numSamples) noexcept
{
    float* channels[] = { data };
    juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// tanh through one exponential: much cheaper than the library's tanhf, within 1e-7 of it.
inline float fastTanh (float x) noexcept
{
    return 1.0f - 2.0f / (std::exp (2.0f * x) + 1.0f);
}

inline constexpr std::array<float, 6> passThroughBiquad { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
} // namespace myr
