// The voices' lanes eight wide, for processors with AVX2 (voiceLaneWidth() chooses them at run time): the same text
// as the four-wide lanes, compiled for the wider registers. Only the functions defined below take AVX2 instructions
// (a target for this stretch of code, not a flag for the whole file), so that no inline function shared with the
// rest of the program can come out in a form a processor without AVX2 could not run.

#include "DSP/FloatLanes.h"

#if MYR_WIDE_LANES
 #include "DSP/OscillatorLanes.h"
 #include "DSP/SaturateLanes.h"
 #include "DSP/SineRun.h"
 #include "DSP/Voice.h"
 #include "DSP/VoiceFilterLanes.h"

 #include <immintrin.h>

 #include <cmath>

 #if defined(__clang__)
  #pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
 #else
  #pragma GCC push_options
  #pragma GCC target("avx2")
 #endif

namespace myr::lanes8
{
constexpr int kLanes = 8;
using FloatLanes = float __attribute__ ((vector_size (4 * kLanes)));
using IntLanes = int __attribute__ ((vector_size (4 * kLanes)));
using UIntLanes = unsigned int __attribute__ ((vector_size (4 * kLanes)));
using DoubleLanes = double __attribute__ ((vector_size (8 * kLanes)));

 #include "DSP/FloatLanesOps.h"
 #include "DSP/SampleType.h"

// True when no lane of the mask is set: one instruction for the lanes' sign bits.
inline bool isZero (IntLanes mask) noexcept
{
    return _mm256_movemask_ps ((__m256) mask) == 0;
}

// Four 48-bit noise generator seeds side by side in one register, stepped as the four-wide lanes step two.
using SeedGroup = unsigned long long __attribute__ ((vector_size (32)));
constexpr int kSeedsPerGroup = 4;

forcedinline SeedGroup stepSeeds (SeedGroup s) noexcept
{
    const __m256i seed = (__m256i) s;
    const __m256i lowFactor = _mm256_set1_epi64x (0xdeece66dLL), highFactor = _mm256_set1_epi64x (5);
    const __m256i cross = _mm256_add_epi64 (_mm256_mul_epu32 (_mm256_srli_epi64 (seed, 32), lowFactor),
                                            _mm256_mul_epu32 (seed, highFactor));
    const __m256i product = _mm256_add_epi64 (_mm256_mul_epu32 (seed, lowFactor), _mm256_slli_epi64 (cross, 32));
    return (SeedGroup) _mm256_and_si256 (_mm256_add_epi64 (product, _mm256_set1_epi64x (11)),
                                         _mm256_set1_epi64x (0xffffffffffffLL));
}

// Bits 16-47 of the eight seeds, in lane order.
forcedinline UIntLanes seedBits (const SeedGroup* groups) noexcept
{
    return __builtin_shufflevector ((UIntLanes) (groups[0] >> 16ULL), (UIntLanes) (groups[1] >> 16ULL), 0, 2, 4, 6, 8,
                                    10, 12, 14);
}

// exp_lanes_detail::expDoublePair four doubles at a time: the same steps, the table read by one gather.
forcedinline __m256d expDoubleQuad (__m256d x) noexcept
{
    using namespace exp_lanes_detail;
    const __m256d shift = _mm256_set1_pd (roundingShift.v[0]);
    const __m256d k = _mm256_sub_pd (_mm256_add_pd (_mm256_mul_pd (x, _mm256_set1_pd (scale.v[0])), shift), shift);
    const __m256d r = _mm256_sub_pd (_mm256_sub_pd (x, _mm256_mul_pd (k, _mm256_set1_pd (ln2Over32High.v[0]))),
                                     _mm256_mul_pd (k, _mm256_set1_pd (ln2Over32Low.v[0])));
    __m256d p = _mm256_add_pd (_mm256_mul_pd (r, _mm256_set1_pd (1.0 / 720.0)), _mm256_set1_pd (1.0 / 120.0));
    p = _mm256_add_pd (_mm256_mul_pd (p, r), _mm256_set1_pd (1.0 / 24.0));
    p = _mm256_add_pd (_mm256_mul_pd (p, r), _mm256_set1_pd (1.0 / 6.0));
    p = _mm256_add_pd (_mm256_mul_pd (p, r), _mm256_set1_pd (0.5));
    const __m256d er = _mm256_add_pd (_mm256_add_pd (r, _mm256_mul_pd (_mm256_mul_pd (r, r), p)), _mm256_set1_pd (1.0));

    // 2^(k / 32): the table entry for k mod 32 times 2^floor (k / 32) built in the exponent bits.
    const __m128i ki = _mm256_cvtpd_epi32 (k);
    const __m128i j = _mm_and_si128 (ki, _mm_set1_epi32 (31));
    const __m256i biased = _mm256_cvtepi32_epi64 (_mm_add_epi32 (_mm_srai_epi32 (ki, 5), _mm_set1_epi32 (1023)));
    const __m256d power = _mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52));
    const __m256d entry = _mm256_i32gather_pd (exp2Table, j, 8);
    return _mm256_mul_pd (er, _mm256_mul_pd (entry, power));
}

// (e^2d - 1) / (e^2d + 1) of four doubles, rounded to float.
forcedinline __m128 tanhQuad (__m256d d) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d e = expDoubleQuad (_mm256_add_pd (d, d));
    return _mm256_cvtpd_ps (_mm256_div_pd (_mm256_sub_pd (e, one), _mm256_add_pd (e, one)));
}

// saturate, lane by lane, as the four-wide lanes' saturateLanes.
forcedinline FloatLanes saturateLanes (FloatLanes x) noexcept
{
    const __m256 v = (__m256) x;
    const FloatLanes t = (FloatLanes) _mm256_set_m128 (tanhQuad (_mm256_cvtps_pd (_mm256_extractf128_ps (v, 1))),
                                                       tanhQuad (_mm256_cvtps_pd (_mm256_castps256_ps128 (v))));
    // Tiny inputs return themselves, large ones the limit (also keeps the exponential in its range).
    const FloatLanes magnitude = (FloatLanes) ((IntLanes) x & 0x7fffffff);
    const FloatLanes limit = (FloatLanes) (((IntLanes) x & (int) 0x80000000) | (IntLanes) broadcastLanes (1.0f));
    const FloatLanes y = selectLanes (magnitude > broadcastLanes (20.0f), limit, t);
    return selectLanes (magnitude <= broadcastLanes (1.0e-8f), x, y);
}

 #include "DSP/OscillatorLanesBody.h"
 #include "DSP/VoiceFilterLanesBody.h"
} // namespace myr::lanes8

 #if defined(__clang__)
  #pragma clang attribute pop
 #else
  #pragma GCC pop_options
 #endif
#endif
