#pragma once

#include "DSP/FilterSection.h"
#include "Effects/EffectsCommon.h"
#include "DSP/Simd/ExpLanes.h"
#include "Effects/MasterEffectsParams.h"

#include <cmath>

namespace myr
{
enum class ShaperType
{
    soft = 0,
    hard,
    overdrive,
    fold,
    tube,
    bitcrush
};

// One channel's waveshaper with its drive constants worked out once per block.
struct DistortionShaper
{
    ShaperType type = ShaperType::soft;
    float d = 0.0f;      // drive / 10
    float k = 0.0f;      // Soft: curvature
    float gain = 1.0f;   // input gain of Hard, Overdrive, Fold and Tube
    float lower = -1.0f; // Hard: clip limits
    float upper = 1.0f;
    float levels = 65536.0f; // Bitcrush: levels per unit

    // drive 0..10; a type index outside the six counts as Soft.
    static DistortionShaper make (int typeIndex, float drive) noexcept;

    float operator() (float u) const noexcept
    {
        float y;
        switch (type)
        {
        case ShaperType::hard:
            y = juce::jmin (juce::jmax (gain * u, lower), upper) / upper;
            break;
        case ShaperType::overdrive:
        {
            const float t = gain * u;
            y = t >= 0.0f ? fastTanh (1.3f * t) : fastTanh (0.75f * t);
            break;
        }
        case ShaperType::fold:
            y = fold (gain * u);
            break;
        case ShaperType::tube:
        {
            const float t = gain * u;
            y = t >= 0.0f ? fastTanh (0.9f * t) : 0.92f * fastTanh (1.1f * t);
            break;
        }
        case ShaperType::bitcrush:
            y = std::round (levels * u) / levels;
            break;
        case ShaperType::soft:
        default:
            y = (k + juce::MathConstants<float>::pi) * u / (k * std::abs (u) + juce::MathConstants<float>::pi);
            break;
        }
        return juce::jlimit (-1.0f, 1.0f, y);
    }

    // Wraps into -2..2, then reflects everything beyond +-1 back inside.
    static float fold (float t) noexcept
    {
        t = std::fmod (t, 4.0f);
        if (t < -2.0f)
            t += 4.0f;
        else if (t > 2.0f)
            t -= 4.0f;
        if (t > 1.0f)
            return 2.0f - t;
        if (t < -1.0f)
            return -2.0f - t;
        return t;
    }
};

// The distortion's block settings, read once per block.
struct DistortionSettings
{
    bool on = false;
    bool filterOn = false;
    juce::dsp::StateVariableTPTFilterType filterType = juce::dsp::StateVariableTPTFilterType::lowpass;
    float filterCutoff = 2000.0f;
    float filterQ = 0.5f;
    float bandPassGain = 1.0f;
    std::array<float, 6> tone {};
    float drive = 0.0f;
    float mix = 0.0f;
    int type = 0;
    bool stereo = false;
    bool oversample = false;

    static DistortionSettings read (const MasterEffectsParams& p, double sampleRate) noexcept;

    // Channel 1 runs slightly hotter when the stereo switch is on.
    DistortionShaper shaperFor (int channel) const noexcept
    {
        return DistortionShaper::make (type, channel == 1 && stereo ? juce::jmin (drive * 1.08f, 10.0f) : drive);
    }

    void applyFilterSettings (FilterSection& filter) const noexcept;
};

// One channel's distortion state, borrowed from the chain's members.
struct DistortionChannel
{
    FilterSection& preFilter;
    BiquadState& tone;
    const BiquadCoefficients& toneCoefficients;
    float& lastInput;
    const DistortionShaper shaper;
    const DistortionSettings& settings;

    float process (float x) noexcept
    {
        float v = x;
        if (settings.filterOn)
            v = settings.bandPassGain * preFilter.processSample (x);

        // The cheap oversampling: also shape the midpoint to the previous input, then average.
        const float y = settings.oversample ? 0.5f * (shaper (0.5f * (v + lastInput)) + shaper (v)) : shaper (v);
        lastInput = v;

        const float t = tone.process (toneCoefficients, y);
        return x * (1.0f - settings.mix) + t * settings.mix;
    }
};

// Sets the pre-filter's tiny states to +0.0, after each block. With denormals flushed, a decaying band-pass can
// otherwise settle into a limit cycle near the smallest normal float (about 1e-37) and never reach zero; 1e-20 is
// 400 dB below full scale, far under anything audible.
inline void settlePreFilter (FilterSection& filter) noexcept
{
    constexpr float floor = 1.0e-20f;
    const auto settle = [] (float s) { return std::abs (s) < floor ? 0.0f : s; };
    filter.setState (settle (filter.getS1()), settle (filter.getS2()));
}

// The distortion over up to maxChunk samples of the left and (when not null) the right channel, in place:
// sample for sample what DistortionChannel::process gives.
void runDistortion (DistortionChannel (&channels)[2], float* left, float* right, int numSamples) noexcept;
constexpr int maxDistortionChunk = 64;
} // namespace myr
