#pragma once

#include "DSP/Simd/FloatLanesMoves.h"
#include "Effects/PositiveZero.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

// The stages run two at a time in the lanes where SSE2 is the baseline (x86-64); elsewhere (the WebAssembly build)
// one sample at a time through the cascade, in the FloatPair form at the end.
#if MYR_SSE2 && MYR_VECTOR_LANES
 #define MYR_BIQUAD_LANES 1
#endif

namespace myr
{
// The chain's biquads: the framework filter's transposed direct form II with exactly its arithmetic (the
// same normalisation by a0, the same products and sums in the same order, the same snapping of tiny states
// to zero after a block), so the same samples come out.
// They exist for speed: the framework's filter runs one channel and one stage per call, so a cascade waits
// on each stage's feedback in turn. Here both channels share one SIMD register and a cascade runs sample by
// sample through all its stages, which lets the stages' feedback loops overlap.
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    // From (b0, b1, b2, a0, a1, a2), normalised as the framework does: each multiplied by 1 / a0.
    static BiquadCoefficients fromArray (const std::array<float, 6>& c) noexcept
    {
        const float a0Inv = ! juce::approximatelyEqual (c[3], 0.0f) ? 1.0f / c[3] : 0.0f;
        return { c[0] * a0Inv, c[1] * a0Inv, c[2] * a0Inv, c[4] * a0Inv, c[5] * a0Inv };
    }

    // A stage with these coefficients and a clear state gives out exactly its input and its state stays
    // clear: y = x * 1 + 0, and the states become x * b - y * a with y = x and b = a.
    bool isIdentity() const noexcept
    {
        return juce::exactlyEqual (b0, 1.0f) && juce::exactlyEqual (b1, a1) && juce::exactlyEqual (b2, a2);
    }

    // Whether inputs of +0.0 come out as +0.0 while the states are zeros of either sign: y = b0 * 0 + s1 is
    // +0.0 unless b0 is negative, and a coefficient that is not finite would make NaN of the zeros.
    bool passesZero() const noexcept
    {
        return ! std::signbit (b0) && std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2)
               && std::isfinite (a1) && std::isfinite (a2);
    }
};

// One channel's state of one stage.
struct BiquadState
{
    float s1 = 0.0f, s2 = 0.0f;

    void reset() noexcept { s1 = s2 = 0.0f; }
    bool isClear() const noexcept { return juce::exactlyEqual (s1, 0.0f) && juce::exactlyEqual (s2, 0.0f); }
    bool isPositiveZero() const noexcept { return allPositiveZero (&s1, 1) && allPositiveZero (&s2, 1); }
    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
    }

    // One sample, as the framework's per-sample call (which never snaps).
    float process (const BiquadCoefficients& c, float x) noexcept
    {
        const float y = (c.b0 * x) + s1;
        s1 = (c.b1 * x) - (c.a1 * y) + s2;
        s2 = (c.b2 * x) - (c.a2 * y);
        return y;
    }
};

// A value for the left and the right channel, computed lane by lane with plain IEEE single arithmetic.
struct FloatPair
{
#if MYR_BIQUAD_LANES
    FloatLanes v; // left, right, and two lanes nothing reads

    static FloatPair of (float l, float r) noexcept
    {
        return { FloatLanes { l, r, 0.0f, 0.0f } };
    }
    static FloatPair both (float x) noexcept
    {
        return { splatLanes (x) };
    }
    float left() const noexcept
    {
        return v[0];
    }
    float right() const noexcept
    {
        return v[1];
    }
    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept
    {
        return { a.v + b.v };
    }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept
    {
        return { a.v - b.v };
    }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept
    {
        return { a.v * b.v };
    }
#else
    float l, r;

    static FloatPair of (float left, float right) noexcept
    {
        return { left, right };
    }
    static FloatPair both (float x) noexcept
    {
        return { x, x };
    }
    float left() const noexcept
    {
        return l;
    }
    float right() const noexcept
    {
        return r;
    }
    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept
    {
        return { a.l + b.l, a.r + b.r };
    }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept
    {
        return { a.l - b.l, a.r - b.r };
    }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept
    {
        return { a.l * b.l, a.r * b.r };
    }
#endif
};

#if MYR_BIQUAD_LANES
namespace biquad_detail
{
// One stage's coefficients in the lower two lanes and the next stage's in the upper two.
struct StagePair
{
    FloatLanes b0, b1, b2, a1, a2;

    StagePair (const BiquadCoefficients& first, const BiquadCoefficients& second) noexcept
        : b0 { first.b0, first.b0, second.b0, second.b0 },
          b1 { first.b1, first.b1, second.b1, second.b1 },
          b2 { first.b2, first.b2, second.b2, second.b2 },
          a1 { first.a1, first.a1, second.a1, second.a1 },
          a2 { first.a2, first.a2, second.a2, second.a2 }
    {
    }

    // The framework's step, lane by lane.
    FloatLanes step (FloatLanes x, FloatLanes& s1, FloatLanes& s2) const noexcept
    {
        const FloatLanes y = x * b0 + s1;
        s1 = x * b1 - y * a1 + s2;
        s2 = x * b2 - y * a2;
        return y;
    }
};

// Two successive stages over interleaved stereo frames (left, right, left, ...) in place. The first stage's
// left and right states sit in the lower lanes, the second's in the upper lanes; the second stage runs one
// frame behind, on what the first gave out the step before, so both stages step in one register.
inline void runStagePair (const StagePair& c, FloatLanes& s1, FloatLanes& s2, float* frames, int numFrames) noexcept
{
    const IntLanes lower { -1, -1, 0, 0 };

    // First frame: only the first stage has input, the second keeps its states.
    FloatLanes n1 = s1, n2 = s2;
    FloatLanes y = c.step (loadLowerHalf (frames), n1, n2);
    s1 = selectLanes (lower, n1, s1);
    s2 = selectLanes (lower, n2, s2);

    for (int i = 1; i < numFrames; ++i)
    {
        y = c.step (lowerHalves (loadLowerHalf (frames + 2 * i), y), s1, s2);
        storeHalf<1> (frames + 2 * (i - 1), y);
    }

    // After the last frame: only the second stage has input left.
    n1 = s1;
    n2 = s2;
    y = c.step (lowerHalves (FloatLanes {}, y), n1, n2);
    s1 = selectLanes (lower, s1, n1);
    s2 = selectLanes (lower, s2, n2);
    storeHalf<1> (frames + 2 * (numFrames - 1), y);
}

// Left and right (zeros when right is null) into frames of two (on a 16-byte boundary), and back.
inline void interleave (const float* left, const float* right, float* frames, int numFrames) noexcept
{
    int i = 0;
    if (right != nullptr)
        for (; i + 4 <= numFrames; i += 4)
        {
            const FloatLanes l = loadLanes (left + i), r = loadLanes (right + i);
            storeAlignedLanes (frames + 2 * i, interleaveLower (l, r));
            storeAlignedLanes (frames + 2 * i + 4, interleaveUpper (l, r));
        }
    for (; i < numFrames; ++i)
    {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right != nullptr ? right[i] : 0.0f;
    }
}

inline void deinterleave (const float* frames, float* left, float* right, int numFrames) noexcept
{
    int i = 0;
    if (right != nullptr)
        for (; i + 4 <= numFrames; i += 4)
        {
            const FloatLanes a = loadAlignedLanes (frames + 2 * i), b = loadAlignedLanes (frames + 2 * i + 4);
            storeLanes (left + i, evenLanes (a, b));
            storeLanes (right + i, oddLanes (a, b));
        }
    for (; i < numFrames; ++i)
    {
        left[i] = frames[2 * i];
        if (right != nullptr)
            right[i] = frames[2 * i + 1];
    }
}

// One stage over interleaved stereo frames in place, left and right in the lower lanes.
inline void runStage (const StagePair& c, FloatLanes& s1, FloatLanes& s2, float* frames, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        storeHalf<0> (frames + 2 * i, c.step (loadLowerHalf (frames + 2 * i), s1, s2));
}
} // namespace biquad_detail
#endif

// Runs a cascade of up to maxStages stages over a left and a right channel in place (right may be null: its
// states are then left alone). Every stage's states are snapped to zero after each `slice` samples counted
// from the start, as the framework does at the end of each block it is given.
template <size_t maxStages>
void runStereoCascade (const BiquadCoefficients* coefficients, BiquadState* left, BiquadState* right, int numStages,
                       float* leftData, float* rightData, int numSamples, int slice) noexcept
{
    jassert (numStages <= (int) maxStages);
    if (numStages <= 0 || numSamples <= 0)
        return;

#if MYR_BIQUAD_LANES
    using namespace biquad_detail;

    // Stages two at a time over interleaved frames: each stage sees the same inputs in the same order as one
    // sample at a time through the whole cascade, so the same samples come out.
    constexpr int chunkFrames = 64; // small enough for the stack, long enough to hide a pair's start and end
    alignas (16) float frames[2 * chunkFrames];
    const BiquadState none;

    for (int start = 0; start < numSamples; start += slice)
    {
        const int end = juce::jmin (numSamples, start + slice);
        for (int from = start; from < end; from += chunkFrames)
        {
            const int len = juce::jmin (chunkFrames, end - from);
            interleave (leftData + from, rightData != nullptr ? rightData + from : nullptr, frames, len);

            for (int k = 0; k < numStages; k += 2)
            {
                const bool pair = k + 1 < numStages;
                const auto& r0 = right != nullptr ? right[k] : none;
                const auto& r1 = right != nullptr && pair ? right[k + 1] : none;
                const auto& l1 = pair ? left[k + 1] : none;
                FloatLanes s1 { left[k].s1, r0.s1, l1.s1, r1.s1 };
                FloatLanes s2 { left[k].s2, r0.s2, l1.s2, r1.s2 };
                const StagePair c (coefficients[k], coefficients[pair ? k + 1 : k]);
                if (pair)
                    runStagePair (c, s1, s2, frames, len);
                else
                    runStage (c, s1, s2, frames, len);

                left[k] = { s1[0], s2[0] };
                if (right != nullptr)
                    right[k] = { s1[1], s2[1] };
                if (pair)
                {
                    left[k + 1] = { s1[2], s2[2] };
                    if (right != nullptr)
                        right[k + 1] = { s1[3], s2[3] };
                }
            }

            deinterleave (frames, leftData + from, rightData != nullptr ? rightData + from : nullptr, len);
        }

        for (int k = 0; k < numStages; ++k)
        {
            left[k].snapToZero();
            if (right != nullptr)
                right[k].snapToZero();
        }
    }
#else
    FloatPair b0[maxStages], b1[maxStages], b2[maxStages], a1[maxStages], a2[maxStages], s1[maxStages], s2[maxStages];
    for (int k = 0; k < numStages; ++k)
    {
        const auto& c = coefficients[k];
        b0[k] = FloatPair::both (c.b0);
        b1[k] = FloatPair::both (c.b1);
        b2[k] = FloatPair::both (c.b2);
        a1[k] = FloatPair::both (c.a1);
        a2[k] = FloatPair::both (c.a2);
        s1[k] = FloatPair::of (left[k].s1, right != nullptr ? right[k].s1 : 0.0f);
        s2[k] = FloatPair::of (left[k].s2, right != nullptr ? right[k].s2 : 0.0f);
    }

    for (int start = 0; start < numSamples; start += slice)
    {
        const int end = juce::jmin (numSamples, start + slice);
        for (int i = start; i < end; ++i)
        {
            FloatPair x = FloatPair::of (leftData[i], rightData != nullptr ? rightData[i] : 0.0f);
            for (int k = 0; k < numStages; ++k)
            {
                const FloatPair y = (x * b0[k]) + s1[k];
                s1[k] = (x * b1[k]) - (y * a1[k]) + s2[k];
                s2[k] = (x * b2[k]) - (y * a2[k]);
                x = y;
            }
            leftData[i] = x.left();
            if (rightData != nullptr)
                rightData[i] = x.right();
        }

        for (int k = 0; k < numStages; ++k)
        {
            left[k] = { s1[k].left(), s2[k].left() };
            left[k].snapToZero();
            s1[k] = FloatPair::of (left[k].s1, s1[k].right());
            s2[k] = FloatPair::of (left[k].s2, s2[k].right());
            if (right != nullptr)
            {
                right[k] = { s1[k].right(), s2[k].right() };
                right[k].snapToZero();
                s1[k] = FloatPair::of (left[k].s1, right[k].s1);
                s2[k] = FloatPair::of (left[k].s2, right[k].s2);
            }
        }
    }
#endif
}
} // namespace myr
