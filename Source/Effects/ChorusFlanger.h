#pragma once

#include "Effects/EffectsCommon.h"
#include "Effects/MasterEffectsParams.h"
#include "Effects/PhaseSteps.h"

namespace myr
{
// Block settings of the two modulated delays.
struct ModulationSettings
{
    bool chorusOn = false, flangerOn = false;
    float chorusIncrement = 0.0f, chorusDepthSeconds = 0.0f, chorusMix = 0.0f;
    float flangerIncrement = 0.0f, flangerDepthSeconds = 0.0f, flangerFeedback = 0.0f, flangerMix = 0.0f;

    static ModulationSettings read (const MasterEffectsParams& p, double sampleRate) noexcept;
};

// Advances an LFO phase by one sample, kept within 0..2 pi.
inline float advancePhase (float phase, float increment) noexcept
{
    phase += increment;
    if (phase > juce::MathConstants<float>::twoPi)
        phase -= juce::MathConstants<float>::twoPi;
    return phase;
}

// numSamples calls of advancePhase, with the same float at the end (see addSteps).
inline void advancePhaseBy (float& phase, float increment, int numSamples) noexcept
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    for (int done = 0; done < numSamples;)
    {
        const auto run = addSteps (phase, increment, numSamples - done, twoPi, false);
        done += run.steps;
        if (run.reached)
            phase -= twoPi;
    }
}

// A modulated delay in samples: never below one sample, never beyond the line.
inline float modulatedDelay (float depthSeconds, float lfo, float centreSeconds, float sampleRate,
                             float maxDelay) noexcept
{
    return juce::jmin (juce::jmax ((depthSeconds * lfo + centreSeconds) * sampleRate, 1.0f), maxDelay);
}

// Chorus: two taps 90 degrees apart, written before read. Sample is a float on Cursors, or a StereoSample on
// StereoCursors.
template <typename Line, typename Sample>
inline Sample processChorusSample (Line& lineA, Line& lineB, Sample x, float delayA, float delayB, float mix) noexcept
{
    lineA.push (x);
    lineB.push (x);
    lineA.setDelay (delayA);
    const Sample a = lineA.pop();
    lineA.skipRead();
    lineB.setDelay (delayB);
    const Sample b = lineB.pop();
    lineB.skipRead();
    return x * (1.0f - mix) + 0.5f * (a + b) * mix;
}

// Flanger: read before write, because the written value carries the feedback.
template <typename Line, typename Sample>
inline Sample processFlangerSample (Line& line, Sample x, float delay, float feedback, float mix) noexcept
{
    line.setDelay (delay);
    return feedbackLineSample (line, x, feedback, mix);
}
} // namespace myr
