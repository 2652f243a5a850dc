// maths::sin and maths::cos eight at a time where the processor has AVX2 (Simd/SineLanes8.h), four at a time where it
// has SSE2 (Simd/SineLanes.h), and the scalar reduction beyond the lanes' range.

#include "DSP/SineRun.h"

#include "DSP/Maths.h"

#include "DSP/Simd/LaneWidth.h"
#include "DSP/Simd/SineLanes.h"

namespace myr
{
float maths::sineQuarterTurns (float x, int quarterTurns) noexcept
{
    double d = x;
    if (! (std::abs (d) < kSineReducedRange))
    {
        if (! std::isfinite (d))
            return NAN;
        d = std::fmod (d, 2.0 * 0x1.921fb54442d18p+1);
    }
    const double k = (d * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double r = (d - k * kHalfPiHigh) - k * kHalfPiLow;
    return (float) sineInQuadrant (r, (int) k + quarterTurns);
}

namespace
{
void quarterTurnRun (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    int i = 0;
#if MYR_WIDE_LANES
    if (voiceLaneWidth() == 8)
        i = lanes8::quarterTurnRunWide (phases, out, numValues, quarterTurns);
#endif
#if MYR_SSE2
    for (; i + 4 <= numValues; i += 4)
        if (! quarterTurnsOfFour (phases + i, out + i, quarterTurns))
            for (int k = i; k < i + 4; ++k) // beyond the reduced range (or NaN or infinity): the scalar function
                out[k] = maths::sineQuarterTurns (phases[k], quarterTurns);
#endif
    for (; i < numValues; ++i)
        out[i] = maths::sineQuarterTurns (phases[i], quarterTurns);
}
} // namespace

void sineRun (const float* phases, float* out, int numValues) noexcept
{
    quarterTurnRun (phases, out, numValues, 0);
}

void cosineRun (const float* phases, float* out, int numValues) noexcept
{
    quarterTurnRun (phases, out, numValues, 1);
}
} // namespace myr
