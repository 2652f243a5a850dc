// maths::sin and maths::cos four at a time: the same reduction by pi / 2 and the same polynomials, each operation
// on two doubles at once, so every lane gives the scalar function's float.

#include "DSP/SineRun.h"

#include "DSP/Maths.h"

#if defined(__SSE2__) || defined(_M_X64)
 #define MYR_SINE_LANES 1
 #include <emmintrin.h>
#endif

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
#if MYR_SINE_LANES
// sin (x + quarterTurns * pi / 2) of two floats widened to double.
inline __m128d sinePair (__m128d d, __m128i quarterTurns) noexcept
{
    using namespace maths;
    const __m128d shift = _mm_set1_pd (kRoundingShift);
    const __m128d k = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (d, _mm_set1_pd (kTwoOverPi)), shift), shift);
    const __m128d r = _mm_sub_pd (_mm_sub_pd (d, _mm_mul_pd (k, _mm_set1_pd (kHalfPiHigh))),
                                  _mm_mul_pd (k, _mm_set1_pd (kHalfPiLow)));
    const __m128d r2 = _mm_mul_pd (r, r);
    const auto step = [r2] (double c, __m128d inner) { return _mm_add_pd (_mm_set1_pd (c), _mm_mul_pd (r2, inner)); };
    const __m128d sinePoly = step (kSin3, step (kSin5, step (kSin7, step (kSin9, _mm_set1_pd (kSin11)))));
    const __m128d s = _mm_add_pd (r, _mm_mul_pd (_mm_mul_pd (r, r2), sinePoly));
    const __m128d c = _mm_add_pd (
        _mm_set1_pd (1.0),
        _mm_mul_pd (r2, step (kCos2, step (kCos4, step (kCos6, step (kCos8, step (kCos10, _mm_set1_pd (kCos12))))))));

    // The quadrant in both halves of each lane: odd quadrants take the cosine, quadrants 2 and 3 flip the sign.
    const __m128i quadrant = _mm_add_epi32 (_mm_cvtpd_epi32 (k), quarterTurns);
    const __m128i spread = _mm_shuffle_epi32 (quadrant, _MM_SHUFFLE (1, 1, 0, 0));
    const __m128d odd =
        _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_and_si128 (spread, _mm_set1_epi32 (1)), _mm_set1_epi32 (1)));
    const __m128d sign = _mm_castsi128_pd (_mm_slli_epi64 (_mm_and_si128 (spread, _mm_set1_epi32 (2)), 62));
    return _mm_xor_pd (_mm_or_pd (_mm_and_pd (odd, c), _mm_andnot_pd (odd, s)), sign);
}
#endif

void quarterTurnRun (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    int i = 0;
#if MYR_SINE_LANES
    const __m128i turns = _mm_set1_epi32 (quarterTurns);
    for (; i + 4 <= numValues; i += 4)
    {
        const __m128 x = _mm_loadu_ps (phases + i);
        // Beyond the reduced range (and NaN or infinity) the scalar function takes the group.
        const __m128 magnitude = _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
        if (_mm_movemask_ps (_mm_cmpnlt_ps (magnitude, _mm_set1_ps ((float) maths::kSineReducedRange))) != 0)
        {
            for (int k = i; k < i + 4; ++k)
                out[k] = maths::sineQuarterTurns (phases[k], quarterTurns);
            continue;
        }
        const __m128 low = _mm_cvtpd_ps (sinePair (_mm_cvtps_pd (x), turns));
        const __m128 high = _mm_cvtpd_ps (sinePair (_mm_cvtps_pd (_mm_movehl_ps (x, x)), turns));
        _mm_storeu_ps (out + i, _mm_movelh_ps (low, high));
    }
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
