#include "VoiceFilter.h"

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
    const double ax = std::abs ((double)x);
    if (ax < 1.0e-8)
        return x;
    if (ax > 20.0)
        return x > 0.0f ? 1.0f : -1.0f;
    const double e = std::exp (2.0 * (double)x);
    return (float)((e - 1.0) / (e + 1.0));
}
} // namespace

void VoiceFilter::prepare (double sampleRate)
{
    const juce::dsp::ProcessSpec processSetup{sampleRate, 512, 2};
    for (auto* section : {&modeFilter, &lowpassStage1, &lowpassStage2})
    {
        section->prepare (processSetup);
        section->setType (juce::dsp::StateVariableTPTFilter<float>::Type::lowpass);
    }
    maxCutoff = (float)(sampleRate * kMaxCutoffFraction);
}

void VoiceFilter::setup (int newMode, float resonance)
{
    using Type = juce::dsp::StateVariableTPTFilter<float>::Type;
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

// The framework's sections are compiled as calls; pulling them into this per-sample function saves more
// than the sections' own arithmetic costs (the results are the same instructions, in line).
#if defined(__GNUC__)
__attribute__ ((flatten))
#endif
float VoiceFilter::process (float x, float cutoff) noexcept
{
    cutoff = std::min (cutoff, maxCutoff);
    if (mode == 0)
    {
        setCutoff (lowpassStage1, cutoff);
        const float lp1 = lowpassStage1.processSample (0, x);
        const float s = saturate (1.4f * lp1) * 0.85f;
        setCutoff (lowpassStage2, cutoff);
        return lowpassStage2.processSample (0, s);
    }
    setCutoff (modeFilter, cutoff);
    return modeFilter.processSample (0, x) * bandpassGain;
}

// The coefficients are recomputed (a tangent) only when the cutoff moved.
void VoiceFilter::setCutoff (juce::dsp::StateVariableTPTFilter<float>& section, float cutoff) noexcept
{
    if (!juce::exactlyEqual (section.getCutoffFrequency(), cutoff))
        section.setCutoffFrequency (cutoff);
}

void VoiceFilter::setResonance (juce::dsp::StateVariableTPTFilter<float>& section, float q) noexcept
{
    if (!juce::exactlyEqual (section.getResonance(), q))
        section.setResonance (q);
}
} // namespace myr
