#pragma once

#include "DSP/Maths.h"
#include "DSP/Simd/ExpLanes.h"
#include "DSP/Simd/Processor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace myr
{
// Four floats worked on side by side with plain IEEE arithmetic, lane by lane, so each lane gets exactly
// what the same scalar expression gives. GCC and Clang map it onto one SSE2 register (x86-64's baseline) or
// WebAssembly's 128-bit SIMD; other compilers get a loop over an array. Where the processor has AVX2, the voices'
// lanes also come eight wide (FloatLanes8.h, the same operations in each lane). This folder holds every lane type,
// the intrinsics and the choice of processor path (Processor.h, LaneWidth.h); the kernels above it are plain C++.
inline constexpr int kLanes = 4;

// The most voices that share one register (LaneWidth.h).
inline constexpr int kMaxVoiceLanes = 8;

// The longest run the voices' lanes take at once (their scratch is on the stack).
inline constexpr int kLaneRunLength = 64;

// The lane operations for one float, so that a kernel written once on the sample type compiles for float too: the
// same comparisons in the same order as the lanes' forms below.
inline float selectLanes (bool mask, float a, float b) noexcept
{
    return mask ? a : b;
}

inline float clampLanes (float x, float low, float high) noexcept
{
    return x < low ? low : (high < x ? high : x);
}

inline float absLanes (float x) noexcept
{
    return std::abs (x);
}

// f of x widened to double, rounded back to float once.
template <typename F>
forcedinline float inDoublePrecision (float x, F f) noexcept
{
    return (float) f ((double) x);
}

// A 32-bit value's float, rounded once.
inline float unsignedToFloat (uint32_t x) noexcept
{
    return (float) x;
}

// The low 64 bits of a * b.
inline unsigned long long multiplyLow64 (unsigned long long a, unsigned long long b) noexcept
{
    return a * b;
}

using maths::powerOverTable;

#if MYR_VECTOR_LANES
// Whole voices run in lanes only where the compiler has vector types (on x86-64 also eight voices at a time where
// the processor has AVX2, LaneWidth.h and FloatLanes8.h): comparisons give IntLanes masks (all ones or all zeros
// per lane), and a double-precision step converts the lanes to double and back.
 #include "DSP/Simd/FloatLanesOps.h"

// f of each half of the lanes widened to double (f takes and gives DoubleHalf), rounded back to float once.
template <typename F>
forcedinline FloatLanes inDoublePrecision (FloatLanes x, F f) noexcept
{
 #if MYR_SSE2
    const __m128 v = (__m128) x;
    const __m128 low = _mm_cvtpd_ps ((__m128d) f ((DoubleHalf) _mm_cvtps_pd (v)));
    const __m128 high = _mm_cvtpd_ps ((__m128d) f ((DoubleHalf) _mm_cvtps_pd (_mm_movehl_ps (v, v))));
    return (FloatLanes) _mm_movelh_ps (low, high);
 #else
    const DoubleHalf low = f (DoubleHalf { x[0], x[1] }), high = f (DoubleHalf { x[2], x[3] });
    return FloatLanes { (float) low[0], (float) low[1], (float) high[0], (float) high[1] };
 #endif
}

// maths::powerOverTable lane by lane.
forcedinline DoubleHalf powerOverTable (DoubleHalf k) noexcept
{
 #if MYR_SSE2
    return (DoubleHalf) exp_lanes_detail::powerOverTable ((__m128d) k);
 #else
    return DoubleHalf { maths::powerOverTable ((int) k[0]), maths::powerOverTable ((int) k[1]) };
 #endif
}

// Two 48-bit noise generator seeds side by side in one register (their 64-bit products are exact mod 2^64).
using SeedGroup = unsigned long long __attribute__ ((vector_size (16)));
inline constexpr int kSeedsPerGroup = 2;

// The low 64 bits of a * b in both lanes. With SSE2 through three 32 x 32-bit products (the high halves' product
// only reaches bits 64 and up); GCC's generic 64-bit lane product is a long chain of shifts and adds.
forcedinline SeedGroup multiplyLow64 (SeedGroup a, unsigned long long b) noexcept
{
 #if MYR_SSE2
    const __m128i x = (__m128i) a;
    const __m128i low = _mm_set1_epi64x ((long long) (b & 0xffffffffULL)),
                  high = _mm_set1_epi64x ((long long) (b >> 32));
    const __m128i cross = _mm_add_epi64 (_mm_mul_epu32 (_mm_srli_epi64 (x, 32), low), _mm_mul_epu32 (x, high));
    return (SeedGroup) _mm_add_epi64 (_mm_mul_epu32 (x, low), _mm_slli_epi64 (cross, 32));
 #else
    return a * b;
 #endif
}

// Bits 16-47 of the four seeds, in lane order.
forcedinline UIntLanes seedBits (const SeedGroup* groups) noexcept
{
    return __builtin_shufflevector ((UIntLanes) (groups[0] >> 16ULL), (UIntLanes) (groups[1] >> 16ULL), 0, 2, 4, 6);
}

// True when no lane of the mask is set.
inline bool isZero (IntLanes mask) noexcept
{
 #if MYR_SSE2
    // One instruction for the lanes' sign bits (a mask lane is all ones or all zeros).
    return _mm_movemask_ps ((__m128) mask) == 0;
 #endif
    long long parts[sizeof (IntLanes) / sizeof (long long)];
    std::memcpy (parts, &mask, sizeof (parts));
    long long any = 0;
    for (auto part : parts)
        any |= part;
    return any == 0;
}

// x in every lane as it is (broadcastLanes adds it to +0.0, which turns a -0.0 into +0.0 and costs an addition where
// the value is not a constant).
forcedinline FloatLanes splatLanes (float x) noexcept
{
    return FloatLanes { x, x, x, x };
}

// The first lane of the mask that is set, or -1 when none is.
inline int firstSetLane (IntLanes mask) noexcept
{
 #if MYR_SSE2
    const int bits = _mm_movemask_ps ((__m128) mask);
    return bits != 0 ? __builtin_ctz ((unsigned) bits) : -1;
 #else
    for (int k = 0; k < kLanes; ++k)
        if (mask[k] != 0)
            return k;
    return -1;
 #endif
}
#else
struct FloatLanes
{
    float v[kLanes];

    float operator[] (int i) const noexcept { return v[i]; }
    float& operator[] (int i) noexcept { return v[i]; }

    template <typename Op>
    static FloatLanes each (FloatLanes a, FloatLanes b, Op op) noexcept
    {
        FloatLanes r;
        for (int i = 0; i < kLanes; ++i)
            r.v[i] = op (a.v[i], b.v[i]);
        return r;
    }
    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x + y; });
    }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x - y; });
    }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x * y; });
    }
};

inline FloatLanes broadcastLanes (float x) noexcept
{
    FloatLanes r;
    for (float& v : r.v)
        v = x;
    return r;
}
#endif

#if ! MYR_VECTOR_LANES
inline FloatLanes loadLanes (const float* p) noexcept
{
    FloatLanes r;
    std::copy (p, p + kLanes, r.v);
    return r;
}

inline void storeLanes (float* p, FloatLanes v) noexcept
{
    std::copy (v.v, v.v + kLanes, p);
}
#endif

// lanesOf for float and these lanes.
#include "DSP/Simd/SampleType.h"
// maths::expDouble's arithmetic for double and these lanes' halves.
#include "DSP/ExpKernel.h"
} // namespace myr
