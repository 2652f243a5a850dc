// The C library's sinf and cosf four at a time: on x86-64 the GNU C library's sinf, on processors with AVX2 and FMA,
// reduces the float in double precision by the nearest multiple of pi / 2 and sums a short polynomial of sin or cos
// with fused multiply-adds. The same operations on four lanes give the same floats (see SineRunTest) at a fraction of
// four calls. Only sineLanes takes AVX2 and FMA instructions (a target on it, not a flag for the file).

#include "DSP/SineRun.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && (defined(__GNUC__) || defined(__clang__))
 #define MYR_SINE_LANES 1
 #include <immintrin.h>
#endif

namespace myr
{
namespace
{
#if MYR_SINE_LANES
bool processorTakesFma() noexcept
{
    // The library chooses its FMA form on the same two features.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

// Worked out when the library loads, so the audio thread only reads it.
const bool inLanes = processorTakesFma();

// The library's constants: 2 / pi times 2^24 (the quadrant comes from the whole part of x times it, shifted), pi / 2,
// and its polynomial coefficients (its cosine's for the quadrants where the sine is -cos, negated exactly).
constexpr double kTwoOverPiShifted = 0x1.45f306dc9c883p+23, kHalfPi = 0x1.921fb54442d18p+0;
constexpr double s1 = -0x1.555545995a603p-3, s2 = 0x1.1107605230bc4p-7, s3 = -0x1.994eb3774cf24p-13;
constexpr double c0 = 1.0, c1 = -0x1.ffffffd0c621cp-2, c2 = 0x1.55553e1068f19p-5, c3 = -0x1.6c087e89a359dp-10,
                 c4 = 0x1.99343027bf8c3p-16;
// The library's polynomial path: |x| from 2^-12 (below it sin x is x) up to 119.5 (beyond it a longer reduction).
constexpr int kSmallestBits = 0x39800000, kLargestBits = 0x42efffff;

// sin (x + quarterTurns * pi / 2): the library's cosf is its sinf a quadrant on.
__attribute__ ((target ("avx2,fma"))) void sineLanes (const float* phases, float* out, int numValues,
                                                      int quarterTurns) noexcept
{
    const auto library = [quarterTurns] (float x) { return quarterTurns == 0 ? std::sin (x) : std::cos (x); };
    const __m256d twoOverPi = _mm256_set1_pd (kTwoOverPiShifted), halfPi = _mm256_set1_pd (kHalfPi);
    const __m256i one = _mm256_set1_epi64x (1), two = _mm256_set1_epi64x (2);
    int i = 0;
    for (; i + 4 <= numValues; i += 4)
    {
        const __m128 y = _mm_loadu_ps (phases + i);
        const __m128i bits = _mm_and_si128 (_mm_castps_si128 (y), _mm_set1_epi32 (0x7fffffff));
        const __m128i outside = _mm_or_si128 (_mm_cmplt_epi32 (bits, _mm_set1_epi32 (kSmallestBits)),
                                              _mm_cmpgt_epi32 (bits, _mm_set1_epi32 (kLargestBits)));
        if (_mm_movemask_epi8 (outside) != 0) // also NaN and infinity
        {
            for (int k = i; k < i + 4; ++k)
                out[k] = library (phases[k]);
            continue;
        }
        // The quadrant n rounds x * 2 / pi half up (by its truncated 2^24 multiple); x - n pi / 2 with one rounding.
        const __m256d d = _mm256_cvtps_pd (y);
        const __m128i truncated = _mm256_cvttpd_epi32 (_mm256_mul_pd (d, twoOverPi));
        const __m128i n = _mm_srai_epi32 (_mm_add_epi32 (truncated, _mm_set1_epi32 (0x800000)), 24);
        const __m256d x = _mm256_fnmadd_pd (_mm256_cvtepi32_pd (n), halfPi, d);
        const __m256d x2 = _mm256_mul_pd (x, x);

        // sin x = x + x^3 s1 + x^7 (s2 + x^2 s3); cos x = (c0 + x^2 c1) + x^4 c2 + x^6 (c3 + x^2 c4).
        const __m256d x3 = _mm256_mul_pd (x2, x);
        const __m256d sine =
            _mm256_fmadd_pd (_mm256_mul_pd (x3, x2), _mm256_fmadd_pd (x2, _mm256_set1_pd (s3), _mm256_set1_pd (s2)),
                             _mm256_fmadd_pd (x3, _mm256_set1_pd (s1), x));
        const __m256d x4 = _mm256_mul_pd (x2, x2);
        const __m256d cosine = _mm256_fmadd_pd (
            _mm256_mul_pd (x2, x4), _mm256_fmadd_pd (x2, _mm256_set1_pd (c4), _mm256_set1_pd (c3)),
            _mm256_fmadd_pd (x4, _mm256_set1_pd (c2), _mm256_fmadd_pd (x2, _mm256_set1_pd (c1), _mm256_set1_pd (c0))));

        // Odd quadrants take the cosine; quadrants 2 and 3 flip the sign (the library negates the reduced x or its
        // cosine's coefficients, which negates the result exactly). The cosine is a quadrant on.
        const __m256i quadrant = _mm256_cvtepi32_epi64 (_mm_add_epi32 (n, _mm_set1_epi32 (quarterTurns)));
        const __m256d odd = _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (quadrant, one), one));
        const __m256d sign = _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_and_si256 (quadrant, two), 62));
        _mm_storeu_ps (out + i, _mm256_cvtpd_ps (_mm256_xor_pd (_mm256_blendv_pd (sine, cosine, odd), sign)));
    }
    for (; i < numValues; ++i)
        out[i] = library (phases[i]);
}

#endif

void quarterTurnRun (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
#if MYR_SINE_LANES
    if (inLanes)
    {
        sineLanes (phases, out, numValues, quarterTurns);
        return;
    }
#endif
    for (int i = 0; i < numValues; ++i)
        out[i] = quarterTurns == 0 ? std::sin (phases[i]) : std::cos (phases[i]);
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
