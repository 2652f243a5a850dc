#pragma once

// maths::sin and maths::cos four at a time with SSE2: the same reduction by pi / 2 and the same polynomials, each
// operation on two doubles at once, so every lane gives the scalar function's float.

#include "DSP/Maths.h"
#include "DSP/Simd/Processor.h"

#if MYR_WIDE_LANES
namespace myr::lanes8
{
// sin (x + quarterTurns * pi / 2) of phases eight at a time while they are within the reduced range (SineLanes8.h,
// AVX2 only); returns how many it wrote, a multiple of eight.
int quarterTurnRunWide (const float* phases, float* out, int numValues, int quarterTurns) noexcept;
} // namespace myr::lanes8
#endif

#if MYR_SSE2
namespace myr
{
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

// sin (x + quarterTurns * pi / 2) of four phases into out, bit for bit; false, with nothing written, when one of
// them is beyond the reduced range (or NaN or infinite), where the scalar function must take it.
inline bool quarterTurnsOfFour (const float* phases, float* out, int quarterTurns) noexcept
{
    const __m128 x = _mm_loadu_ps (phases);
    const __m128 magnitude = _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
    if (_mm_movemask_ps (_mm_cmpnlt_ps (magnitude, _mm_set1_ps ((float) maths::kSineReducedRange))) != 0)
        return false;
    const __m128i turns = _mm_set1_epi32 (quarterTurns);
    const __m128 low = _mm_cvtpd_ps (sinePair (_mm_cvtps_pd (x), turns));
    const __m128 high = _mm_cvtpd_ps (sinePair (_mm_cvtps_pd (_mm_movehl_ps (x, x)), turns));
    _mm_storeu_ps (out, _mm_movelh_ps (low, high));
    return true;
}
} // namespace myr
#endif
