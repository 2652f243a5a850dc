#pragma once

#include "DSP/ExpLanes.h"

#include <algorithm>
#include <cmath>

namespace myr
{
// ln(1000): decay and release fall by 60 dB over their set time.
inline constexpr float kEnvCurve = 6.907755f;

// The shortest stage only guards the division.
inline constexpr float kMinStageSeconds = 0.0001f;

// Attack-decay-sustain-release generator: linear attack, exponential decay and release. The peak is the
// note's velocity; times, sustain and peak are fixed at note-on for the rest of the note.
struct WebEnvelope
{
    static constexpr int kIdle = 0;
    static constexpr int kAttack = 1;
    static constexpr int kDecay = 2;
    static constexpr int kSustain = 3;
    static constexpr int kRelease = 4;

    int stage = kIdle;
    double sampleRate = 44100.0;
    float value = 0.0f;
    float startLevel = 0.0f;
    float time = 0.0f;
    float attack = 0.003f;
    float decay = 0.01f;
    float sustain = 1.0f;
    float release = 0.01f;
    float peak = 1.0f;
    float timeStep = (float) (1.0 / 44100.0); // one sample in seconds

    // Knob positions (0..10) to seconds and sustain fraction.
    static float attackSeconds (float x) noexcept;
    static float decaySeconds (float x) noexcept;
    static float releaseSeconds (float x) noexcept;
    static float sustainLevel (float x) noexcept { return x / 10.0f; }

    void prepare (double newSampleRate) noexcept;
    // Starts the attack from the present value (knob positions as above, peak = velocity).
    void trigger (float attackKnob, float decayKnob, float sustainKnob, float releaseKnob, float newPeak) noexcept;
    // Enters the release from the present value, whatever the stage.
    void noteOff() noexcept;
    // Advances one sample and returns the new value. Inline: three envelopes run every sample of every voice.
    float getNextValue() noexcept;
    // The next numSamples values, as getNextValue would give them. A held sustain (or silence) is one value
    // for the rest of the run; its clock is left standing, as nothing reads it before the next stage resets it.
    void render (float* out, int numSamples) noexcept;
    bool isIdle() const noexcept { return stage == kIdle; }
#if MYR_EXP_LANES_SSE2
    // Up to four samples of a decay or release with their exponentials taken together; returns how many.
    int renderCurve (float* out, int numSamples) noexcept;
#endif
};

inline float WebEnvelope::getNextValue() noexcept
{
    time += timeStep;
    switch (stage)
    {
    case kAttack:
    {
        const float p = std::min (time / std::max (attack, kMinStageSeconds), 1.0f);
        value = startLevel + (peak - startLevel) * p;
        if (p >= 1.0f)
        {
            stage = kDecay;
            startLevel = value;
            time = 0.0f;
        }
        break;
    }
    case kDecay:
    {
        const float target = peak * sustain;
        const float p = std::min (time / std::max (decay, kMinStageSeconds), 1.0f);
        value = target + (startLevel - target) * std::exp (-kEnvCurve * p);
        if (p >= 1.0f)
        {
            stage = kSustain;
            value = target;
        }
        break;
    }
    case kSustain:
        value = peak * sustain;
        break;
    case kRelease:
    {
        const float p = std::min (time / std::max (release, kMinStageSeconds), 1.0f);
        value = startLevel * std::exp (-kEnvCurve * p);
        if (p >= 1.0f)
        {
            stage = kIdle;
            value = 0.0f;
        }
        break;
    }
    default:
        value = 0.0f;
        break;
    }
    return value;
}

inline void WebEnvelope::render (float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        if (stage == kSustain || stage == kIdle)
        {
            value = stage == kSustain ? peak * sustain : 0.0f;
            std::fill (out + i, out + numSamples, value);
            return;
        }
#if MYR_EXP_LANES_SSE2
        if (stage == kDecay || stage == kRelease)
        {
            i += renderCurve (out + i, numSamples - i);
            continue;
        }
#endif
        out[i++] = getNextValue();
    }
}

#if MYR_EXP_LANES_SSE2
inline int WebEnvelope::renderCurve (float* out, int numSamples) noexcept
{
    const bool decaying = stage == kDecay;
    const float length = std::max (decaying ? decay : release, kMinStageSeconds);
    // Four steps of the clock as getNextValue takes them, held in registers (a vector loaded from four single
    // stores would wait for them); only the samples up to the stage's end or the run's count are kept.
    const float t0 = time + timeStep, t1 = t0 + timeStep, t2 = t1 + timeStep, t3 = t2 + timeStep;
    const float p0 = std::min (t0 / length, 1.0f), p1 = std::min (t1 / length, 1.0f), p2 = std::min (t2 / length, 1.0f),
                p3 = std::min (t3 / length, 1.0f);
    const int limit = std::min (numSamples, 4);
    const int n = p0 >= 1.0f || limit == 1 ? 1 : p1 >= 1.0f || limit == 2 ? 2 : p2 >= 1.0f || limit == 3 ? 3 : 4;
    const bool ends = (n == 1 ? p0 : n == 2 ? p1 : n == 3 ? p2 : p3) >= 1.0f;
    time = n == 1 ? t0 : n == 2 ? t1 : n == 3 ? t2 : t3;

    alignas (16) float curve[4];
    _mm_store_ps (curve, expLanes (_mm_setr_ps (-kEnvCurve * p0, -kEnvCurve * p1, -kEnvCurve * p2, -kEnvCurve * p3)));
    const float target = peak * sustain;
    for (int k = 0; k < n; ++k)
        out[k] = value = decaying ? target + (startLevel - target) * curve[k] : startLevel * curve[k];
    if (ends)
    {
        stage = decaying ? kSustain : kIdle;
        out[n - 1] = value = decaying ? target : 0.0f;
    }
    return n;
}
#endif
} // namespace myr
