#pragma once

#include "DSP/FilterSection.h"

#include <juce_dsp/juce_dsp.h>

namespace myr
{
inline constexpr float kMinFilterQ = 0.7071f; // Butterworth
inline constexpr float kMaxFilterQ = 28.0f;

// Resonance knob (0..10) to the sections' Q.
inline float filterQ (float resonance) noexcept
{
    const float r = resonance / 10.0f;
    return kMinFilterQ + r * r * (kMaxFilterQ - kMinFilterQ);
}

// The filter envelope's reach fades in over the lowest 480 Hz of the cutoff knob.
inline float envReach (float cutoff) noexcept
{
    return juce::jlimit (0.0f, 1.0f, (cutoff - 20.0f) / 480.0f);
}

// The voice filter: a four-pole low-pass with a soft clipper between its two halves (resonance on the
// second half only), or one section as band-pass (unity at the centre) or high-pass. Mono, channel 0.
class VoiceFilter
{
public:
    void prepare (double sampleRate);
    // Once per block: mode 0 low-pass, 1 band-pass, anything else high-pass.
    void setup (int newMode, float resonance);
    float process (float x, float cutoff) noexcept;

    // The coefficients process would use for a run of cutoffs, one set per sample written every `stride`
    // floats (a tangent only where the cutoff moved); the sections end where process would leave them.
    // Low-pass: g1/h1 the first half, g2/h2 the second; otherwise g1/h1 the one section.
    void coefficients (const float* cutoff, int numSamples, float* g1, float* h1, float* g2, float* h2,
                       int stride) noexcept;
    int getMode() const noexcept { return mode; }
    float getBandpassGain() const noexcept { return bandpassGain; }

    FilterSection modeFilter;
    FilterSection lowpassStage1;
    FilterSection lowpassStage2;

private:
    static void setResonance (FilterSection& section, float q) noexcept;
    // Moves the sections to this cutoff (kept below half the rate).
    void followCutoff (float cutoff) noexcept;

    int mode = 0;
    float bandpassGain = 1.0f;
    float maxCutoff = 20000.0f;
};
} // namespace myr
