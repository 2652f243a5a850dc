#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define MYR_EXP_LANES_SSE2 1
#endif

#if MYR_EXP_LANES_SSE2
namespace myr
{
namespace exp_lanes_detail
{
// 2^(j / 32) for j = 0..31, each rounded to the nearest double.
alignas (16) inline constexpr double exp2Table[32] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0, 0x1.172b83c7d517bp+0,
    0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0, 0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0,
    0x1.3dea64c123422p+0, 0x1.44e086061892dp+0, 0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0,
    0x1.6247eb03a5585p+0, 0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0, 0x1.ae89f995ad3adp+0,
    0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0, 0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0,
    0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};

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

inline constexpr Both scaleHigh { 0x1.7154765p+5 };
inline constexpr Both scaleLow { 0x1.71547652b82fep+5 - 0x1.7154765p+5 };
inline constexpr Both roundingShift { 0x1.8p52 };
inline constexpr Both c0 { 0x1.c6af84b912394p-20 }, c1 { 0x1.ebfce50fac4f3p-13 }, c2 { 0x1.62e42ff0c52d6p-6 };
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

// exp of two floats widened to double: x = (k + r) ln2 / 32 with k whole and |r| <= 1/2, then
// exp (x) = 2^(k / 32) * 2^(r / 32), the second factor by a cubic in r.
inline __m128d expPair (__m128d x) noexcept
{
    // 32 / ln 2 in two parts, each of whose products with a float is exact (29 and 22 significant bits
    // against the float's 24), so that k and r come from the exact product.
    const __m128d productHigh = _mm_mul_pd (x, scaleHigh.get());
    const __m128d productLow = _mm_mul_pd (x, scaleLow.get());

    // Adding and taking away 1.5 * 2^52 rounds to a whole number (ties to even).
    const __m128d k =
        _mm_sub_pd (_mm_add_pd (_mm_add_pd (productHigh, productLow), roundingShift.get()), roundingShift.get());
    // productHigh - k is exact (both are multiples of productHigh's last place and their difference is below 1),
    // so r is the exact product less k, rounded once.
    const __m128d r = _mm_add_pd (_mm_sub_pd (productHigh, k), productLow);

    const __m128d s = powerOverTable (k);

    // 2^(r / 32) ~ 1 + c2 r + c1 r^2 + c0 r^3, summed as (c0 r + c1) r^2 + (c2 r + 1), the library's
    // coefficients.
    const __m128d z = _mm_add_pd (_mm_mul_pd (c0.get(), r), c1.get());
    const __m128d r2 = _mm_mul_pd (r, r);
    const __m128d y = _mm_add_pd (_mm_mul_pd (c2.get(), r), one.get());
    return _mm_mul_pd (_mm_add_pd (_mm_mul_pd (z, r2), y), s);
}

inline constexpr Both ln2Over32High { 0x1.62e42fee00000p-6 }; // 32 significant bits: k times it is exact
inline constexpr Both ln2Over32Low { 0x1.a39ef35793c76p-38 };
inline constexpr Both scale { 0x1.71547652b82fep+5 }; // 32 / ln 2

// e^x of two doubles with |x| below 700, to within about two units in the last place: x = k ln2 / 32 + r with
// k whole and |r| <= ln2 / 64, then e^x = 2^(k / 32) e^r, e^r by its Taylor series to r^6 (the next term is
// below 2^-57 of the sum).
inline __m128d expDoublePair (__m128d x) noexcept
{
    const __m128d k = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (x, scale.get()), roundingShift.get()), roundingShift.get());
    // x - k * high is exact (k has at most 15 bits; the difference is small); the low part corrects it.
    const __m128d r =
        _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (k, ln2Over32High.get())), _mm_mul_pd (k, ln2Over32Low.get()));
    __m128d p = _mm_add_pd (_mm_mul_pd (r, _mm_set1_pd (1.0 / 720.0)), _mm_set1_pd (1.0 / 120.0));
    p = _mm_add_pd (_mm_mul_pd (p, r), _mm_set1_pd (1.0 / 24.0));
    p = _mm_add_pd (_mm_mul_pd (p, r), _mm_set1_pd (1.0 / 6.0));
    p = _mm_add_pd (_mm_mul_pd (p, r), _mm_set1_pd (0.5));
    // 1 + (r + r^2 p): the small part is summed first and added to 1 once.
    const __m128d er = _mm_add_pd (_mm_add_pd (r, _mm_mul_pd (_mm_mul_pd (r, r), p)), one.get());

    return _mm_mul_pd (er, powerOverTable (k));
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

// e^x of numValues floats in place (whole groups of four, aligned), by the same reduction, table and polynomial
// as the C library's expf on x86-64 (glibc), in double precision; see ExpLanesTest for how closely it follows
// std::exp. When a value has |x| >= 88 (or is infinite or NaN), where the library handles overflow and
// underflow, std::exp itself takes the whole array: so the loop makes no call and keeps its constants in
// registers.
inline void expInPlace (float* values, int numValues) noexcept
{
    if (exp_lanes_detail::anyBeyond (values, numValues, 0x42b00000)) // 88.0f
    {
        for (int i = 0; i < numValues; ++i)
            values[i] = std::exp (values[i]);
        return;
    }

    using exp_lanes_detail::expPair;
    for (int i = 0; i < numValues; i += 4)
    {
        const __m128 x = _mm_load_ps (values + i);
        const __m128 low = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (x)));
        const __m128 high = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
        _mm_store_ps (values + i, _mm_movelh_ps (low, high));
    }
}

// 2^x of numValues floats in place (whole groups of four, aligned), by the C library's exp2f on x86-64 (glibc):
// x = k / 32 + r with k whole and |r| <= 1/64, then 2^(k / 32) from the table times a cubic in r, in double
// precision; see ExpLanesTest for how closely it follows std::exp2. Values with |x| >= 128 (or infinite or NaN)
// send the whole array to std::exp2, as in expInPlace.
inline void exp2InPlace (float* values, int numValues) noexcept
{
    using namespace exp_lanes_detail;
    if (anyBeyond (values, numValues, 0x43000000)) // 128.0f
    {
        for (int i = 0; i < numValues; ++i)
            values[i] = std::exp2 (values[i]);
        return;
    }

    // The library's shift (1.5 * 2^52 / 32: adding it rounds to a multiple of 1/32) and its polynomial.
    const __m128d shift = _mm_set1_pd (0x1.8p47), thirtyTwo = _mm_set1_pd (32.0);
    const __m128d p0 = _mm_set1_pd (0x1.c6af84b912394p-5), p1 = _mm_set1_pd (0x1.ebfce50fac4f3p-3),
                  p2 = _mm_set1_pd (0x1.62e42ff0c52d6p-1);
    const auto pair = [&] (__m128d x)
    {
        const __m128d kOver32 = _mm_sub_pd (_mm_add_pd (x, shift), shift);
        const __m128d r = _mm_sub_pd (x, kOver32);
        const __m128d s = powerOverTable (_mm_mul_pd (kOver32, thirtyTwo));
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
