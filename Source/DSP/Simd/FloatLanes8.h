// The eight-wide lane type and its operations, for processors with AVX2: the same operations as FloatLanes.h's four
// lanes, each lane giving the same bits. Included inside namespace myr::lanes8 between MYR_BEGIN_AVX2 and
// MYR_END_AVX2 (Processor.h), so that every function here takes AVX2 instructions and runs only where
// voiceLaneWidth() says 8. No include guard: VoiceLanesAvx2.cpp includes it once.

constexpr int kLanes = 8;

#include "DSP/Simd/FloatLanesOps.h"
#include "DSP/Simd/SampleType.h"

// f of each half of the lanes widened to double, rounded back to float once, as the four-wide lanes do it.
template <typename F>
forcedinline FloatLanes inDoublePrecision (FloatLanes x, F f) noexcept
{
    const __m256 v = (__m256) x;
    const __m128 low = _mm256_cvtpd_ps ((__m256d) f ((DoubleHalf) _mm256_cvtps_pd (_mm256_castps256_ps128 (v))));
    const __m128 high = _mm256_cvtpd_ps ((__m256d) f ((DoubleHalf) _mm256_cvtps_pd (_mm256_extractf128_ps (v, 1))));
    return (FloatLanes) _mm256_set_m128 (high, low);
}

// Two four-wide registers side by side (low half first), and each half again.
using FourLanes = ::myr::FloatLanes;

forcedinline FloatLanes joinHalves (FourLanes low, FourLanes high) noexcept
{
    return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// The four lanes at p in both halves (one load that fills both).
forcedinline FloatLanes bothHalvesAt (const FourLanes* p) noexcept
{
    return (FloatLanes) _mm256_broadcast_ps (reinterpret_cast<const __m128*> (p));
}

// x in every lane as it is.
forcedinline FloatLanes splatLanes (float x) noexcept
{
    return FloatLanes { x, x, x, x, x, x, x, x };
}

forcedinline FourLanes lowHalf (FloatLanes x) noexcept
{
    return __builtin_shufflevector (x, x, 0, 1, 2, 3);
}

forcedinline FourLanes highHalf (FloatLanes x) noexcept
{
    return __builtin_shufflevector (x, x, 4, 5, 6, 7);
}

// The four-wide transposeQuads in each half.
forcedinline void transposeQuads (FloatLanes& r0, FloatLanes& r1, FloatLanes& r2, FloatLanes& r3) noexcept
{
    const FloatLanes t0 = __builtin_shufflevector (r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
    const FloatLanes t1 = __builtin_shufflevector (r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
    const FloatLanes t2 = __builtin_shufflevector (r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
    const FloatLanes t3 = __builtin_shufflevector (r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
    r0 = __builtin_shufflevector (t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    r1 = __builtin_shufflevector (t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    r2 = __builtin_shufflevector (t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    r3 = __builtin_shufflevector (t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// True when no lane of the mask is set: one instruction for the lanes' sign bits.
inline bool isZero (IntLanes mask) noexcept
{
    return _mm256_movemask_ps ((__m256) mask) == 0;
}

// powerOverTable four at a time, the table read by one gather.
forcedinline DoubleHalf powerOverTable (DoubleHalf k) noexcept
{
    const __m128i ki = _mm256_cvtpd_epi32 ((__m256d) k);
    const __m128i j = _mm_and_si128 (ki, _mm_set1_epi32 (31));
    const __m256i biased = _mm256_cvtepi32_epi64 (_mm_add_epi32 (_mm_srai_epi32 (ki, 5), _mm_set1_epi32 (1023)));
    const __m256d power = _mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52));
    return (DoubleHalf) _mm256_mul_pd (_mm256_i32gather_pd (maths::exp2Table, j, 8), power);
}

#include "DSP/ExpKernel.h"

// Four 48-bit noise generator seeds side by side in one register, stepped as the four-wide lanes step two.
using SeedGroup = unsigned long long __attribute__ ((vector_size (32)));
constexpr int kSeedsPerGroup = 4;

forcedinline SeedGroup multiplyLow64 (SeedGroup a, unsigned long long b) noexcept
{
    const __m256i x = (__m256i) a;
    const __m256i low = _mm256_set1_epi64x ((long long) (b & 0xffffffffULL)),
                  high = _mm256_set1_epi64x ((long long) (b >> 32));
    const __m256i cross =
        _mm256_add_epi64 (_mm256_mul_epu32 (_mm256_srli_epi64 (x, 32), low), _mm256_mul_epu32 (x, high));
    return (SeedGroup) _mm256_add_epi64 (_mm256_mul_epu32 (x, low), _mm256_slli_epi64 (cross, 32));
}

// Bits 16-47 of the eight seeds, in lane order.
forcedinline UIntLanes seedBits (const SeedGroup* groups) noexcept
{
    return __builtin_shufflevector ((UIntLanes) (groups[0] >> 16ULL), (UIntLanes) (groups[1] >> 16ULL), 0, 2, 4, 6, 8,
                                    10, 12, 14);
}
