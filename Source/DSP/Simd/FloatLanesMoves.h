#pragma once

#include "DSP/Simd/FloatLanes.h"

#if MYR_VECTOR_LANES
namespace myr
{
// Moving the four-wide lanes' floats between lanes and between lanes and memory (also two at a time: for stereo
// frames, left, right, left, ..., and for two of them side by side in one register). They only move floats, so
// every value keeps its bits. Each is a form the compiler turns into one instruction (a shuffle, a load or a store).

// The lanes' type for reading and writing floats in place, as the intrinsics' own register type does it.
using FloatLanesInMemory = float __attribute__ ((vector_size (16), may_alias));

// loadLanes and storeLanes where p is on a 16-byte boundary: the compiler can then fold the load into the
// arithmetic that reads it (SSE's operands from memory must be aligned).
inline FloatLanes loadAlignedLanes (const float* p) noexcept
{
    return *reinterpret_cast<const FloatLanesInMemory*> (p);
}

inline void storeAlignedLanes (float* p, FloatLanes v) noexcept
{
    *reinterpret_cast<FloatLanesInMemory*> (p) = v;
}

// {a0, a1, b0, b1}: the lower halves of a and b, one after the other.
inline FloatLanes lowerHalves (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 0, 1, 4, 5);
}

// {a2, a3, b2, b3}: the upper halves of a and b, one after the other.
inline FloatLanes upperHalves (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 2, 3, 6, 7);
}

// {a0, b0, a1, b1}: the lower lanes of two channels as two interleaved frames.
inline FloatLanes interleaveLower (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 0, 4, 1, 5);
}

// {a2, b2, a3, b3}: the upper lanes of two channels as two interleaved frames.
inline FloatLanes interleaveUpper (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 2, 6, 3, 7);
}

// {a0, a2, b0, b2}: the first channel of four interleaved frames held in a and b.
inline FloatLanes evenLanes (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 0, 2, 4, 6);
}

// {a1, a3, b1, b3}: the second channel of four interleaved frames held in a and b.
inline FloatLanes oddLanes (FloatLanes a, FloatLanes b) noexcept
{
    return __builtin_shufflevector (a, b, 1, 3, 5, 7);
}

// The four registers as a 4 x 4 matrix of floats, transposed (what _MM_TRANSPOSE4_PS does).
inline void transposeQuads (FloatLanes& r0, FloatLanes& r1, FloatLanes& r2, FloatLanes& r3) noexcept
{
    const FloatLanes t0 = interleaveLower (r0, r1), t1 = interleaveUpper (r0, r1);
    const FloatLanes t2 = interleaveLower (r2, r3), t3 = interleaveUpper (r2, r3);
    r0 = lowerHalves (t0, t2);
    r1 = upperHalves (t0, t2);
    r2 = lowerHalves (t1, t3);
    r3 = upperHalves (t1, t3);
}

// p[0] and p[1] in the lower lanes, zeros in the upper ones (one frame of two).
inline FloatLanes loadLowerHalf (const float* p) noexcept
{
 #if MYR_SSE2
    return (FloatLanes) _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)));
 #else
    return FloatLanes { p[0], p[1], 0.0f, 0.0f };
 #endif
}

// Lanes 2 * half and 2 * half + 1 to p[0] and p[1]: half 0 stores the lower two lanes, half 1 the upper two.
template <int half>
inline void storeHalf (float* p, FloatLanes v) noexcept
{
    static_assert (half == 0 || half == 1);
 #if MYR_SSE2
    if constexpr (half == 0)
        _mm_storel_pi (reinterpret_cast<__m64*> (p), (__m128) v);
    else
        _mm_storeh_pi (reinterpret_cast<__m64*> (p), (__m128) v);
 #else
    p[0] = v[2 * half];
    p[1] = v[2 * half + 1];
 #endif
}
} // namespace myr
#endif
