#pragma once

#include "DSP/Simd/ExpLanes.h"
#include "DSP/Simd/FloatLanes.h"

#include <algorithm>
#include <cmath>

namespace myr
{
// ln(1000): decay and release fall by 60 dB over their set time.
inline constexpr float kEnvCurve = 6.907755f;

// The shortest stage only guards the division.
inline constexpr float kMinStageSeconds = 0.0001f;

// The decay's and release's curve, written once on the sample type (float for a sample at a time, FloatLanes for
// four of a run): progress through the stage, its exponent, and the level the exponential gives.

// How far the clock is through a stage of `length` seconds, at most 1 (where the stage ends).
template <typename T>
inline T stageProgress (T time, float length) noexcept
{
    const T p = time / lanesOf<T> (std::max (length, kMinStageSeconds));
    return selectLanes (lanesOf<T> (1.0f) < p, lanesOf<T> (1.0f), p);
}

// The exponent of the curve at that progress: its exponential falls by 60 dB over the stage.
template <typename T>
inline T curveExponent (T progress) noexcept
{
    return lanesOf<T> (-kEnvCurve) * progress;
}

// The decay's level for the curve's exponential e: from its start toward the sustain level.
template <typename T>
inline T decayLevel (T start, T target, T e) noexcept
{
    return target + (start - target) * e;
}

// The release's level for the curve's exponential e: from its start toward silence.
template <typename T>
inline T releaseLevel (T start, T e) noexcept
{
    return start * e;
}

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
    void render (float* out, int numSamples) noexcept { renderRun<true> (out, numSamples); }
    // Moves on as render would when nothing reads the values: only the last is worked out (out is scratch).
    void skip (float* out, int numSamples) noexcept { renderRun<false> (out, numSamples); }
    bool isIdle() const noexcept { return stage == kIdle; }
    // Whether the value stands still until the next note-on or note-off (sustain or silence).
    bool holds() const noexcept { return stage == kSustain || stage == kIdle; }
    // The run of a held value, as render leaves it, without writing it out.
    float hold() noexcept { return value = stage == kSustain ? peak * sustain : 0.0f; }
#if MYR_SSE2 && MYR_VECTOR_LANES
    // Up to kCurveRun samples of a decay or release with their exponentials taken together; returns how many (it
    // stops after the stage's last sample).
    static constexpr int kCurveRun = 64;
    template <bool everyValue>
    int renderCurve (float* out, int numSamples) noexcept;
#endif

private:
    template <bool everyValue>
    void renderRun (float* out, int numSamples) noexcept;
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
        const float p = stageProgress (time, decay);
        value = decayLevel (startLevel, target, maths::exp (curveExponent (p)));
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
        const float p = stageProgress (time, release);
        value = releaseLevel (startLevel, maths::exp (curveExponent (p)));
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

template <bool everyValue>
inline void WebEnvelope::renderRun (float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        if (holds())
        {
            const float held = hold();
            if (everyValue)
                std::fill (out + i, out + numSamples, held);
            return;
        }
#if MYR_SSE2 && MYR_VECTOR_LANES
        if (stage == kDecay || stage == kRelease)
        {
            i += renderCurve<everyValue> (out + i, numSamples - i);
            continue;
        }
#endif
        out[i++] = getNextValue();
    }
}

#if MYR_SSE2 && MYR_VECTOR_LANES
template <bool everyValue>
inline int WebEnvelope::renderCurve (float* out, int numSamples) noexcept
{
    const bool decaying = stage == kDecay;
    const float length = decaying ? decay : release;
    // The clock's steps one after another as getNextValue takes them; then the stage's progress, the end of the
    // stage and the exponentials four samples at a time.
    alignas (16) float clock[kCurveRun], curve[kCurveRun];
    const int limit = std::min (numSamples, kCurveRun);
    float t = time;
    for (int k = 0; k < limit; ++k)
        clock[k] = t += timeStep;
    const int groups = (limit + 3) & ~3;
    std::fill (clock + limit, clock + groups, clock[limit - 1]);
    int n = limit;
    bool ends = false;
    for (int k = 0; k < groups && ! ends; k += kLanes)
    {
        const FloatLanes p = stageProgress (loadLanes (clock + k), length);
        storeLanes (curve + k, curveExponent (p));
        // The stage ends on its first sample at p >= 1 (the padding repeats the last clock, so that is a real one).
        if (const int ended = firstSetLane (p >= broadcastLanes (1.0f)); ended >= 0)
        {
            n = k + ended + 1;
            ends = true;
        }
    }
    time = clock[n - 1];
    // Skipping, only the last sample's group (the exponentials are taken value by value, whatever the group).
    const int first = everyValue ? 0 : (n - 1) & ~3;
    expInPlace (curve + first, ((n + 3) & ~3) - first);

    const float target = peak * sustain;
    if (decaying)
        for (int k = first; k < n; ++k)
            out[k] = decayLevel (startLevel, target, curve[k]);
    else
        for (int k = first; k < n; ++k)
            out[k] = releaseLevel (startLevel, curve[k]);
    value = out[n - 1];
    if (ends)
    {
        stage = decaying ? kSustain : kIdle;
        out[n - 1] = value = decaying ? target : 0.0f;
    }
    return n;
}
#endif
} // namespace myr
