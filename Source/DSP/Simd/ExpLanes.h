#pragma once

#include "DSP/Maths.h"
#include "DSP/Simd/LaneWidth.h"
#include "DSP/Simd/Processor.h"

#include <cmath>

// The name the effects test for SSE2 by.
#define MYR_EXP_LANES_SSE2 MYR_SSE2

#if MYR_SSE2
namespace myr
{
namespace exp_lanes_detail
{
using maths::exp2Table;

// A constant in both lanes of a register.
struct alignas (16) Both
{
    double v[2];
    constexpr explicit Both (double x)
        : v { x, x }
    {
    }
    __m128d get() const noexcept { return _mm_load_pd (v); }
};

inline constexpr Both scaleHigh { maths::kExpScaleHigh };
inline constexpr Both scaleLow { maths::kExpScaleLow };
inline constexpr Both roundingShift { maths::kRoundingShift };
inline constexpr Both c0 { maths::kExpC0 }, c1 { maths::kExpC1 }, c2 { maths::kExpC2 };
inline constexpr Both one { 1.0 };

// 2^(k / 32) for whole k: the table entry for k mod 32 times 2 to the power floor (k / 32), built in the
// exponent bits (exact).
inline __m128d powerOverTable (__m128d k) noexcept
{
    const __m128i ki = _mm_cvtpd_epi32 (k);
    const __m128i j = _mm_and_si128 (ki, _mm_set1_epi32 (31));
    const __m128i biasedPower = _mm_slli_epi32 (_mm_add_epi32 (_mm_srai_epi32 (ki, 5), _mm_set1_epi32 (1023)), 20);
    const __m128d power = _mm_castsi128_pd (_mm_unpacklo_epi32 (_mm_setzero_si128(), biasedPower));
    const __m128d entry =
        _mm_setr_pd (exp2Table[_mm_cvtsi128_si32 (j)], exp2Table[_mm_cvtsi128_si32 (_mm_srli_si128 (j, 4))]);
    return _mm_mul_pd (entry, power);
}

// maths::expOfFloat of two floats widened to double, operation for operation.
inline __m128d expPair (__m128d x) noexcept
{
    const __m128d productHigh = _mm_mul_pd (x, scaleHigh.get());
    const __m128d productLow = _mm_mul_pd (x, scaleLow.get());

    const __m128d k =
        _mm_sub_pd (_mm_add_pd (_mm_add_pd (productHigh, productLow), roundingShift.get()), roundingShift.get());
    const __m128d r = _mm_add_pd (_mm_sub_pd (productHigh, k), productLow);

    const __m128d s = powerOverTable (k);

    const __m128d z = _mm_add_pd (_mm_mul_pd (c0.get(), r), c1.get());
    const __m128d r2 = _mm_mul_pd (r, r);
    const __m128d y = _mm_add_pd (_mm_mul_pd (c2.get(), r), one.get());
    return _mm_mul_pd (_mm_add_pd (_mm_mul_pd (z, r2), y), s);
}

// Whether any of numValues floats (whole groups of four, aligned) has a magnitude at or above the float whose
// bits are limitBits, or is infinite or NaN.
inline bool anyBeyond (const float* values, int numValues, int limitBits) noexcept
{
    const __m128i limit = _mm_set1_epi32 (limitBits - 1);
    const __m128i absMask = _mm_set1_epi32 (0x7fffffff);
    __m128i beyond = _mm_setzero_si128();
    for (int i = 0; i < numValues; i += 4)
        beyond = _mm_or_si128 (
            beyond,
            _mm_cmpgt_epi32 (_mm_and_si128 (_mm_load_si128 (reinterpret_cast<const __m128i*> (values + i)), absMask),
                             limit));
    return _mm_movemask_epi8 (beyond) != 0;
}
} // namespace exp_lanes_detail

 #if MYR_WIDE_LANES
namespace lanes8
{
// expInPlace's loop eight at a time, for values all below 88 in magnitude (VoiceLanesAvx2.cpp, AVX2 only).
void expInPlaceWide (float* values, int numValues) noexcept;
} // namespace lanes8
 #endif

// maths::exp of numValues floats in place (whole groups of four, aligned), the same floats bit for bit. When a
// value has |x| >= 88 (or is infinite or NaN) the scalar function takes the whole array: so the loop makes no call
// and keeps its constants in registers. Where the processor has AVX2, eight at a time.
inline void expInPlace (float* values, int numValues) noexcept
{
    if (exp_lanes_detail::anyBeyond (values, numValues, 0x42b00000)) // 88.0f
    {
        for (int i = 0; i < numValues; ++i)
            values[i] = maths::exp (values[i]);
        return;
    }

    int i = 0;
 #if MYR_WIDE_LANES
    if (voiceLaneWidth() == 8)
    {
        i = numValues & ~7;
        lanes8::expInPlaceWide (values, i);
    }
 #endif
    using exp_lanes_detail::expPair;
    for (; i < numValues; i += 4)
    {
        const __m128 x = _mm_load_ps (values + i);
        const __m128 low = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (x)));
        const __m128 high = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
        _mm_store_ps (values + i, _mm_movelh_ps (low, high));
    }
}

// maths::exp2 of numValues floats in place (whole groups of four, aligned), bit for bit. Values with |x| >= 128
// (or infinite or NaN) send the whole array to the scalar function, as in expInPlace.
inline void exp2InPlace (float* values, int numValues) noexcept
{
    using namespace exp_lanes_detail;
    if (anyBeyond (values, numValues, 0x43000000)) // 128.0f
    {
        for (int i = 0; i < numValues; ++i)
            values[i] = maths::exp2 (values[i]);
        return;
    }

    const __m128d shift = _mm_set1_pd (maths::kExp2Shift), thirtyTwo = _mm_set1_pd (32.0);
    const __m128d p0 = _mm_set1_pd (maths::kExp2C0), p1 = _mm_set1_pd (maths::kExp2C1),
                  p2 = _mm_set1_pd (maths::kExp2C2);
    const auto pair = [&] (__m128d x)
    {
        const __m128d kOver32 = _mm_sub_pd (_mm_add_pd (x, shift), shift);
        const __m128d r = _mm_sub_pd (x, kOver32);
        const __m128d s = exp_lanes_detail::powerOverTable (_mm_mul_pd (kOver32, thirtyTwo));
        const __m128d z = _mm_add_pd (_mm_mul_pd (p0, r), p1);
        const __m128d y = _mm_add_pd (_mm_mul_pd (p2, r), one.get());
        return _mm_cvtpd_ps (_mm_mul_pd (_mm_add_pd (_mm_mul_pd (z, _mm_mul_pd (r, r)), y), s));
    };
    for (int i = 0; i < numValues; i += 4)
    {
        const __m128 x = _mm_load_ps (values + i);
        _mm_store_ps (values + i, _mm_movelh_ps (pair (_mm_cvtps_pd (x)), pair (_mm_cvtps_pd (_mm_movehl_ps (x, x)))));
    }
}

// The same for four floats in a register.
inline __m128 expLanes (__m128 x) noexcept
{
    const __m128i magnitude = _mm_and_si128 (_mm_castps_si128 (x), _mm_set1_epi32 (0x7fffffff));
    if (_mm_movemask_epi8 (_mm_cmpgt_epi32 (magnitude, _mm_set1_epi32 (0x42afffff))) != 0)
    {
        alignas (16) float values[4];
        _mm_store_ps (values, x);
        expInPlace (values, 4);
        return _mm_load_ps (values);
    }
    using exp_lanes_detail::expPair;
    const __m128 low = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (x)));
    const __m128 high = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
    return _mm_movelh_ps (low, high);
}
} // namespace myr
#endif
