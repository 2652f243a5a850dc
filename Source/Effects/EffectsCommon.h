#pragma once

#include "DSP/Maths.h"
#include "Effects/Biquad.h"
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

// tanh through one exponential: much cheaper than the library's tanhf, within 1e-7 of it.
inline float fastTanh (float x) noexcept
{
    return 1.0f - 2.0f / (maths::exp (2.0f * x) + 1.0f);
}
} // namespace myr
