#include "DSP/VoiceFilter.h"

namespace myr
{
namespace
{
// Above half the sample rate the coefficient's tangent changes sign; the cutoff stops just below it.
constexpr double kMaxCutoffFraction = 0.49;

// tanh through one double-precision exponential: the float result matches std::tanh (float) to rounding and
// costs a fraction of it. Tiny inputs return themselves, large ones the limit.
float saturate (float x) noexcept
{
    const double ax = std::abs ((double) x);
    if (ax < 1.0e-8)
        return x;
    if (ax > 20.0)
        return x > 0.0f ? 1.0f : -1.0f;
    const double e = std::exp (2.0 * (double) x);
    return (float) ((e - 1.0) / (e + 1.0));
}
} // namespace

void VoiceFilter::prepare (double newSampleRate)
{
    for (auto* section : { &modeFilter, &lowpassStage1, &lowpassStage2 })
    {
        section->prepare (newSampleRate);
        section->setType (FilterSection::Type::lowpass);
    }
    maxCutoff = (float) (newSampleRate * kMaxCutoffFraction);
}

void VoiceFilter::setup (int newMode, float resonance)
{
    using Type = FilterSection::Type;
    mode = newMode;
    const float q = filterQ (resonance);
    bandpassGain = mode == 1 ? 1.0f / q : 1.0f;
    if (mode == 0)
    {
        setResonance (lowpassStage1, 0.5f);
        setResonance (lowpassStage2, q);
    }
    else
    {
        modeFilter.setType (mode == 1 ? Type::bandpass : Type::highpass);
        setResonance (modeFilter, q);
    }
}

float VoiceFilter::process (float x, float cutoff) noexcept
{
    cutoff = std::min (cutoff, maxCutoff);
    if (mode == 0)
    {
        // The coefficients follow the cutoff only when it moved; both halves share one tangent.
        if (! juce::exactlyEqual (lowpassStage1.getCutoffFrequency(), cutoff)
            || ! juce::exactlyEqual (lowpassStage2.getCutoffFrequency(), cutoff))
        {
            const float tangent = lowpassStage1.tangentFor (cutoff);
            lowpassStage1.setCutoffFrequency (cutoff, tangent);
            lowpassStage2.setCutoffFrequency (cutoff, tangent);
        }
        const float lp1 = lowpassStage1.processSample (x);
        const float s = saturate (1.4f * lp1) * 0.85f;
        return lowpassStage2.processSample (s);
    }
    if (! juce::exactlyEqual (modeFilter.getCutoffFrequency(), cutoff))
        modeFilter.setCutoffFrequency (cutoff);
    return modeFilter.processSample (x) * bandpassGain;
}

void VoiceFilter::setResonance (FilterSection& section, float q) noexcept
{
    if (! juce::exactlyEqual (section.getResonance(), q))
        section.setResonance (q);
}
} // namespace myr
