#pragma once

#include "DSP/Simd/FloatLanes.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace myr
{
// The section, the clipper and the voice filter's topology, for float and for the lanes alike.
#include "DSP/FilterKernels.h"

// One topology-preserving state-variable section (low-pass, band-pass or high-pass output), mono, with
// exactly the framework section's arithmetic (FilterKernels.h's SectionState): the same tangent in double
// precision, the same float products and the same update order, so the same samples come out.
// It exists for speed: the framework's section is compiled out of line and takes its tangent inside
// every cutoff change. The voice's two low-pass halves share one cutoff, so the voice computes that
// tangent once per sample and hands it to both; and the per-sample work inlines.
class FilterSection
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    FilterSection() noexcept { update(); }

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
        update();
    }

    void reset() noexcept { state.s1 = state.s2 = 0.0f; }

    void setType (Type newType) noexcept { type = newType; }

    void setResonance (float newResonance) noexcept
    {
        resonance = newResonance;
        state.r2 = static_cast<float> (1.0 / resonance);
        update();
    }

    // The coefficient the framework works out for a cutoff at this section's rate.
    float tangentFor (float newCutoff) const noexcept
    {
        return static_cast<float> (std::tan (juce::MathConstants<double>::pi * newCutoff / sampleRate));
    }

    void setCutoffFrequency (float newCutoff) noexcept { setCutoffFrequency (newCutoff, tangentFor (newCutoff)); }

    // With the tangent already worked out for this cutoff (tangentFor of a section at the same rate).
    void setCutoffFrequency (float newCutoff, float tangent) noexcept
    {
        cutoff = newCutoff;
        g = tangent;
        updateGains();
    }

    float getCutoffFrequency() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }
    Type getType() const noexcept { return type; }

    // The coefficients and state processSample works with, for running several sections side by side.
    float getG() const noexcept { return g; }
    float getH() const noexcept { return h; }
    float getR2() const noexcept { return state.r2; }
    float getS1() const noexcept { return state.s1; }
    float getS2() const noexcept { return state.s2; }
    void setState (float newS1, float newS2) noexcept
    {
        state.s1 = newS1;
        state.s2 = newS2;
    }
    // The state and damping, for the voice filter's kernels.
    SectionState<float>& getSectionState() noexcept { return state; }

    float processSample (float x) noexcept
    {
        float hp, bp, lp;
        state.step (x, g, h, hp, bp, lp);
        return sectionOutput (type, hp, bp, lp);
    }

private:
    void update() noexcept
    {
        g = tangentFor (cutoff);
        updateGains();
    }

    // R2 follows the resonance alone and is kept from setResonance.
    void updateGains() noexcept { h = static_cast<float> (1.0 / (1.0 + state.r2 * g + g * g)); }

    float g = 0.0f, h = 0.0f;
    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoff = 1000.0f;
    float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
    SectionState<float> state { 0.0f, 0.0f, static_cast<float> (1.0 / resonance) };
};
} // namespace myr
