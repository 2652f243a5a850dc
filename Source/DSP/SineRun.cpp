// maths::sin and maths::cos eight at a time where the processor has AVX2, four at a time where the compiler has vector
// types (one text for both, SineKernel.h), and the scalar reduction beyond the lanes' range.

#include "DSP/SineRun.h"

#include "DSP/Maths.h"

#include "DSP/Simd/FloatLanes.h"
#include "DSP/Simd/LaneWidth.h"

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
#if MYR_VECTOR_LANES
 #include "DSP/SineKernel.h"
#endif

void quarterTurnRun (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    int i = 0;
#if MYR_WIDE_LANES
    if (voiceLaneWidth() == 8)
        i = lanes8::quarterTurnRunWide (phases, out, numValues, quarterTurns);
#endif
#if MYR_VECTOR_LANES
    i += quarterTurnsInLanes (phases + i, out + i, numValues - i, quarterTurns);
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
