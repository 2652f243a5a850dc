#pragma once

// The instrument's own sine and exponentials. Every path that sounds (one voice, voices side by side in lanes, the
// effects, the WebAssembly build) takes these and nothing from the C library, so a render depends on the source
// alone: the same samples with any C library and on any processor. Each function is a fixed sequence of double
// additions and multiplications (never fused: the build passes -ffp-contract=off), which the lane forms in
// ExpLanes.h and SineRun.cpp repeat operation for operation, so one value and four side by side give the same bits.
//
// Accuracy (measured in MathsTest against the library in double precision):
//   sin, cos  within one unit in the last place of the float for |x| < 2^20 (no phase in the instrument comes
//             near), the rounded result in all but a few values in ten thousand; beyond, whole turns of the double
//             nearest 2 pi are dropped first, which leaves an error below |x| 2^-50.
//   exp       within one unit in the last place of the float (reduction by ln 2 / 32, a table and a cubic).
//   exp2      the same for 2^x.
//   expDouble within two units in the last place of the double for |x| <= 708.

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>

namespace myr::maths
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

// Decibels to a natural exponent: 10^(dB / 20) = e^(dB ln 10 / 20).
inline constexpr double kLn10Over20 = 0.11512925464970229;

// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to a whole number (ties to even).
inline constexpr double kRoundingShift = 0x1.8p52;

// The reductions' constants. 32 / ln 2 in two parts whose products with a float are exact (29 and 22 significant
// bits against the float's 24); ln 2 / 32 in two parts, the first with 32 bits so that k times it is exact.
inline constexpr double kExpScaleHigh = 0x1.7154765p+5, kExpScaleLow = 0x1.71547652b82fep+5 - 0x1.7154765p+5;
inline constexpr double kExpScale = 0x1.71547652b82fep+5;
inline constexpr double kLn2Over32High = 0x1.62e42fee00000p-6, kLn2Over32Low = 0x1.a39ef35793c76p-38;
// 2^(r / 32) ~ 1 + c2 r + c1 r^2 + c0 r^3 for |r| <= 1/2: a minimax cubic, good to 2^-34 relative (the float
// needs 2^-25).
inline constexpr double kExpC0 = 0x1.c6af84b912394p-20, kExpC1 = 0x1.ebfce50fac4f3p-13, kExpC2 = 0x1.62e42ff0c52d6p-6;
// The same cubic in r = x - k / 32 for 2^x (its coefficients times 32, 32^2 and 32^3).
inline constexpr double kExp2C0 = 0x1.c6af84b912394p-5, kExp2C1 = 0x1.ebfce50fac4f3p-3, kExp2C2 = 0x1.62e42ff0c52d6p-1;
// Adding and taking away 1.5 * 2^52 / 32 rounds to a multiple of 1/32.
inline constexpr double kExp2Shift = 0x1.8p47;

// 2 / pi, and pi / 2 in two parts (the first with 33 significant bits, so that k times it is exact for |k| < 2^20).
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kHalfPiHigh = 0x1.921fb544p+0, kHalfPiLow = 0x1.0b4611a626331p-34;
// Taylor coefficients of sin and cos: on |r| <= pi / 4 the first term left out is below 2^-36 of the result.
inline constexpr double kSin3 = -1.0 / 6.0, kSin5 = 1.0 / 120.0, kSin7 = -1.0 / 5040.0, kSin9 = 1.0 / 362880.0,
                        kSin11 = -1.0 / 39916800.0;
inline constexpr double kCos2 = -0.5, kCos4 = 1.0 / 24.0, kCos6 = -1.0 / 720.0, kCos8 = 1.0 / 40320.0,
                        kCos10 = -1.0 / 3628800.0, kCos12 = 1.0 / 479001600.0;
// Beyond 2^20 the reduction by pi / 2 loses bits: the argument first drops whole turns (fmod is exact).
inline constexpr double kSineReducedRange = 0x1.0p20;

// 2^(k / 32) for a whole k with -32704 <= k < 32768: the table entry for k mod 32 times 2^floor (k / 32), the
// power built in the exponent bits (exact).
inline double powerOverTable (int k) noexcept
{
    const auto biased = static_cast<std::uint64_t> ((k >> 5) + 1023) << 52;
    // (The builtin rather than std::bit_cast: the WebAssembly toolchain's library does not have it yet.)
    return exp2Table[k & 31] * __builtin_bit_cast(double, biased);
}

// The same for a whole k held in a double.
inline double powerOverTable (double k) noexcept
{
    return powerOverTable ((int) k);
}

#include "DSP/ExpKernel.h"

// e^x for |x| <= 708 (ExpKernel.h). Beyond, 0 or infinity; NaN stays NaN.
inline double expDouble (double x) noexcept
{
    if (! (std::abs (x) <= 708.0))
        return std::isnan (x) ? x : (x > 0.0 ? INFINITY : 0.0);
    return expDoubleInRange (x);
}

// e^x of a float in double precision, rounded once (ExpKernel.h).
inline double expOfFloat (double x) noexcept
{
    return expOfFloatInRange (x);
}

// e^x of a float. Below -88 and above 88 (where the float underflows or overflows) through expDouble.
inline float exp (float x) noexcept
{
    return std::abs (x) < 88.0f ? (float) expOfFloat (x) : (float) expDouble (x);
}

// 2^x of a float in double precision: x = k / 32 + r with k whole and |r| <= 1/64.
inline double exp2OfFloat (double x) noexcept
{
    const double kOver32 = (x + kExp2Shift) - kExp2Shift;
    const double r = x - kOver32;
    const double z = kExp2C0 * r + kExp2C1;
    const double y = kExp2C2 * r + 1.0;
    return (z * (r * r) + y) * powerOverTable ((int) (kOver32 * 32.0));
}

// 2^x of a float: 0 at or below -128 (where 2^x is beyond the float's normal range), infinity at or above 128.
inline float exp2 (float x) noexcept
{
    if (std::abs (x) < 128.0f)
        return (float) exp2OfFloat (x);
    return std::isnan (x) ? x : (x > 0.0f ? INFINITY : 0.0f);
}

// sin (r + quadrant * pi / 2) for |r| <= pi / 4.
inline double sineInQuadrant (double r, int quadrant) noexcept
{
    const double r2 = r * r;
    const double s = r + (r * r2) * (kSin3 + r2 * (kSin5 + r2 * (kSin7 + r2 * (kSin9 + r2 * kSin11))));
    const double c = 1.0 + r2 * (kCos2 + r2 * (kCos4 + r2 * (kCos6 + r2 * (kCos8 + r2 * (kCos10 + r2 * kCos12)))));
    const double v = (quadrant & 1) != 0 ? c : s;
    return (quadrant & 2) != 0 ? -v : v;
}

// sin (x + quarterTurns * pi / 2) of a float: x = k pi / 2 + r with k whole and |r| <= pi / 4. Out of line (in
// SineRun.cpp): inlined, its size kept the oscillators' per-sample loops from being inlined themselves.
float sineQuarterTurns (float x, int quarterTurns) noexcept;

inline float sin (float x) noexcept
{
    return sineQuarterTurns (x, 0);
}

inline float cos (float x) noexcept
{
    return sineQuarterTurns (x, 1);
}
} // namespace myr::maths
