#include "Effects/FeedbackLineRun.h"

#include "DSP/Simd/FloatLanes.h"

#include <algorithm>

namespace myr
{
namespace
{
using Cursor = LinearDelayLine::Cursor;

// Samples whose delays are split ahead of a stretch.
constexpr int kSplitRun = 64;

// One sample a step at a time, as the delay and the flanger take it (after the delay was set).
inline void stepSample (LinearDelayLine::StereoCursor& line, float& left, float& right, float feedback,
                        float mix) noexcept
{
    const StereoSample out = feedbackLineSample (line, StereoSample { left, right }, feedback, mix);
    left = out.l;
    right = out.r;
}

#if MYR_VECTOR_LANES
// The line walks down its buffer: four cells from the top one down, as lanes in time order.
inline FloatLanes loadDown (const float* top) noexcept
{
    const FloatLanes v = loadLanes (top - 3);
    return __builtin_shufflevector (v, v, 3, 2, 1, 0);
}

inline void storeDown (float* top, FloatLanes v) noexcept
{
    storeLanes (top - 3, __builtin_shufflevector (v, v, 3, 2, 1, 0));
}

// How many samples from here on can go four at a time (a multiple of four): the tap's cells lie below the read
// index and above it by one, the writes below the write position, none of them wrapping, and the tap at least that
// many samples back, so that it reads nothing the stretch writes. delayInts, when given, holds each sample's whole
// delay from here on (the stretch keeps to one).
int stretchLength (const Cursor& c, int remaining, const int* delayInts) noexcept
{
    int index1, index2;
    c.readIndices (index1, index2);
    if (index2 != index1 + 1)
        return 0;
    int length = std::min ({ remaining, c.writePos + 1, index1 + 1, c.delayInt });
    if (delayInts != nullptr)
        for (int i = 1; i < length; ++i)
            if (delayInts[i] != delayInts[0])
            {
                length = i;
                break;
            }
    return length & ~(kLanes - 1);
}

// A stretch of `length` samples (see stretchLength), each with its own fraction when fractions is given.
void runStretch (LinearDelayLine::StereoCursor& line, float* left, float* right, int length, const float* fractions,
                 float feedback, float mix) noexcept
{
    auto& c = line.left;
    int index1, index2;
    c.readIndices (index1, index2);
    const float* readLeft = c.buffer + index1;
    const float* readRight = line.rightBuffer + index1;
    float* writeLeft = c.buffer + c.writePos;
    float* writeRight = line.rightBuffer + c.writePos;
    const FloatLanes gain = splatLanes (feedback), dry = splatLanes (1.0f - mix), wet = splatLanes (mix);
    for (int i = 0; i < length; i += kLanes)
    {
        const FloatLanes fraction = fractions != nullptr ? loadLanes (fractions + i) : splatLanes (c.delayFrac);
        const FloatLanes l1 = loadDown (readLeft - i), l2 = loadDown (readLeft + 1 - i);
        const FloatLanes r1 = loadDown (readRight - i), r2 = loadDown (readRight + 1 - i);
        const FloatLanes yl = l1 + fraction * (l2 - l1), yr = r1 + fraction * (r2 - r1);
        const FloatLanes xl = loadLanes (left + i), xr = loadLanes (right + i);
        storeDown (writeLeft - i, xl + yl * gain);
        storeDown (writeRight - i, xr + yr * gain);
        storeLanes (left + i, xl * dry + yl * wet);
        storeLanes (right + i, xr * dry + yr * wet);
    }
    c.writePos -= length;
    if (c.writePos < 0)
        c.writePos += c.totalSize;
    c.readPos -= length;
    if (c.readPos < 0)
        c.readPos += c.totalSize;
}
#endif
} // namespace

void runFeedbackLine (LinearDelayLine::StereoCursor& line, float* left, float* right, int len, const float* delays,
                      float feedback, float mix) noexcept
{
    for (int start = 0; start < len; start += kSplitRun)
    {
        const int n = std::min (kSplitRun, len - start);
        float* l = left + start;
        float* r = right + start;
#if MYR_VECTOR_LANES
        // Each sample's delay split as the line's setDelay splits it.
        int delayInts[kSplitRun];
        alignas (16) float fractions[kSplitRun];
        if (delays != nullptr)
            for (int i = 0; i < n; ++i)
            {
                Cursor split = line.left;
                split.setDelay (delays[start + i]);
                delayInts[i] = split.delayInt;
                fractions[i] = split.delayFrac;
            }
#endif
        for (int i = 0; i < n;)
        {
            if (delays != nullptr)
                line.setDelay (delays[start + i]);
#if MYR_VECTOR_LANES
            if (const int length = stretchLength (line.left, n - i, delays != nullptr ? delayInts + i : nullptr);
                length > 0)
            {
                runStretch (line, l + i, r + i, length, delays != nullptr ? fractions + i : nullptr, feedback, mix);
                i += length;
                // The line's delay is its last sample's, as a step at a time leaves it.
                if (delays != nullptr)
                    line.setDelay (delays[start + i - 1]);
                continue;
            }
#endif
            stepSample (line, l[i], r[i], feedback, mix);
            ++i;
        }
    }
}
} // namespace myr
