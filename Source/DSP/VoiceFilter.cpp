/*
 * Wraps three filter sections into the voice filter: a pair of low-pass halves for mode 0, or one
 * section switched to band-pass or high-pass. prepare must run before setup, and setup once per
 * block before process or coefficients; both of the latter move the sections to each sample's
 * cutoff, capped below half the rate.
 */
#include "DSP/VoiceFilter.h"

namespace myr
{
namespace
{
// Above half the sample rate the coefficient's tangent changes sign; the cutoff stops just below it.
constexpr double kMaxCutoffFraction = 0.49;

} // namespace

void VoiceFilter::prepare (double newSampleRate)
{
    for (auto* section : { &modeFilter, &lowpassStage1, &lowpassStage2 })
    {
        section->prepare (newSampleRate);
        section->setType (FilterSection::Type::lowpass);
    }
    // At 48 kHz this gives 23520 Hz, so the 20 kHz cutoff ceiling passes untouched; at 44.1 kHz it
    // is 21609 Hz.
    maxCutoff = (float) (newSampleRate * kMaxCutoffFraction);
}

void VoiceFilter::setup (int newMode, float resonance)
{
    using Type = FilterSection::Type;
    mode = newMode;
    const float q = filterQ (resonance);
    // Band-pass peaks at Q, so 1 / Q brings the centre back to unity: resonance 5 gives Q of about
    // 7.53 and a gain of about 0.133.
    bandpassGain = mode == 1 ? 1.0f / q : 1.0f;
    if (mode == 0)
    {
        // The first half stays at a fixed 0.5 so only the second half resonates.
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
    followCutoff (cutoff);
    if (mode == 0)
        return lowpassSample (lowpassStage1.getSectionState(), lowpassStage2.getSectionState(), x, lowpassStage1.getG(),
                              lowpassStage1.getH(), lowpassStage2.getG(), lowpassStage2.getH());
    return modeSample (modeFilter.getSectionState(), modeFilter.getType(), x, modeFilter.getG(), modeFilter.getH(),
                       bandpassGain);
}

void VoiceFilter::followCutoff (float cutoff) noexcept
{
    // The cap is applied before the comparison, so every cutoff above it counts as one unchanged
    // value.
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
    }
    else if (! juce::exactlyEqual (modeFilter.getCutoffFrequency(), cutoff))
    {
        modeFilter.setCutoffFrequency (cutoff);
    }
}

void VoiceFilter::coefficients (const float* cutoff, int numSamples, float* g1, float* h1, float* g2, float* h2,
                                int stride) noexcept
{
    for (int j = 0; j < numSamples; ++j)
    {
        // Following the cutoff sample by sample leaves the sections where process would, so
        // coefficients and process can take turns.
        followCutoff (cutoff[j]);
        const auto& first = mode == 0 ? lowpassStage1 : modeFilter;
        g1[j * stride] = first.getG();
        h1[j * stride] = first.getH();
        // The second half's values are written in every mode; outside mode 0 they are whatever
        // that section last held.
        g2[j * stride] = lowpassStage2.getG();
        h2[j * stride] = lowpassStage2.getH();
    }
}

void VoiceFilter::setResonance (FilterSection& section, float q) noexcept
{
    // Recomputing is skipped when Q is unchanged, as most blocks leave resonance alone.
    if (! juce::exactlyEqual (section.getResonance(), q))
        section.setResonance (q);
}
} // namespace myr
