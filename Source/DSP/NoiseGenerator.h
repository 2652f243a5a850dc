#pragma once

#include <juce_core/juce_core.h>

namespace myr
{
// White noise, shaped into one of four colours: 0 white, 1 pink, 2 red, 3 (and above) blue. Each colour's
// filter state moves only while that colour is selected.
struct NoiseGenerator
{
    // The framework's random generator's sequence (juce::Random: the same 48-bit linear congruential step and
    // the same float from its upper 32 bits), kept here so that it inlines into the voice's sample loop.
    juce::int64 seed = 0;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f; // pink filter
    float red = 0.0f;                                                                  // red-noise integrator
    float previousWhite = 0.0f;                                                        // blue noise differentiates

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
        seed = (juce::int64) ((((juce::uint64) seed) * 0x5deece66dLL + 11) & 0xffffffffffffLL);
        const auto bits = (juce::uint32) (int) (seed >> 16);
        const float result = (float) bits / ((float) std::numeric_limits<juce::uint32>::max() + 1.0f);
        return std::min (result, 1.0f - std::numeric_limits<float>::epsilon());
    }

    float nextUniform() noexcept { return uniformFrom (seed); }

    float next (int colour) noexcept
    {
        const float w = 2.0f * nextUniform() - 1.0f;
        switch (colour)
        {
        case 0:
            return w;
        case 1:
        {
            // Paul Kellet's refined pink filter; not clamped.
            b0 = 0.99886f * b0 + 0.0555179f * w;
            b1 = 0.99332f * b1 + 0.0750759f * w;
            b2 = 0.969f * b2 + 0.153852f * w;
            b3 = 0.8665f * b3 + 0.3104856f * w;
            b4 = 0.55f * b4 + 0.5329522f * w;
            b5 = -0.7616f * b5 - 0.016898f * w;
            const float pink = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w) * 0.11f;
            b6 = 0.115926f * w;
            return pink;
        }
        case 2:
            red = 0.98f * red + 0.02f * w;
            return juce::jlimit (-1.0f, 1.0f, 4.0f * red);
        default:
        {
            const float blue = juce::jlimit (-1.0f, 1.0f, (w - previousWhite) * 0.5f);
            previousWhite = w;
            return blue;
        }
        }
    }
};
} // namespace myr
