#pragma once

#include "DSP/Simd/FloatLanes.h"

#include <juce_core/juce_core.h>

namespace myr
{
// The step and the colours, for float and for the lanes alike.
#include "DSP/NoiseKernels.h"

// White noise, shaped into one of four colours: 0 white, 1 pink, 2 red, 3 (and above) blue. Each colour's
// filter state moves only while that colour is selected.
struct NoiseGenerator
{
    // The framework's random generator's sequence (juce::Random: the same 48-bit linear congruential step and
    // the same float from its upper 32 bits), kept here so that it inlines into the voice's sample loop.
    juce::int64 seed = 0;
    float pink[7] {};           // pink filter
    float red = 0.0f;           // red-noise integrator
    float previousWhite = 0.0f; // blue noise differentiates

    NoiseGenerator()
    {
        juce::Random random;
        random.setSeedRandomly();
        seed = random.getSeed();
    }

    void setSeed (juce::int64 newSeed) noexcept { seed = newSeed; }

    // Steps a seed and gives the next uniform value in [0, 1).
    static float uniformFrom (juce::int64& seed) noexcept
    {
        const unsigned long long next = nextSeed ((unsigned long long) seed);
        seed = (juce::int64) next;
        return uniformFromBits<float> ((uint32_t) (next >> 16));
    }

    float nextUniform() noexcept { return uniformFrom (seed); }

    float next (int colour) noexcept
    {
        const float w = whiteNoise (nextUniform());
        switch (colour)
        {
        case 0:
            return w;
        case 1:
            return pinkNoise (pink, w);
        case 2:
            return redNoise (red, w);
        default:
            return blueNoise (previousWhite, w);
        }
    }
};
} // namespace myr
