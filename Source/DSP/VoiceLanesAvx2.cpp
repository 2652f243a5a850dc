// The voices' lanes eight wide, for processors with AVX2 (voiceLaneWidth() chooses them at run time): the same text
// as the four-wide lanes, compiled for the wider registers. Only the functions defined below take AVX2 instructions
// (a target for this stretch of code, not a flag for the whole file), so that no inline function shared with the
// rest of the program can come out in a form a processor without AVX2 could not run.

#include "DSP/FloatLanes.h"

#if MYR_WIDE_LANES
 #include "DSP/OscillatorLanes.h"
 #include "DSP/SaturateLanes.h"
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

// True when no lane of the mask is set: one instruction for the lanes' sign bits.
inline bool isZero (IntLanes mask) noexcept
{
    return _mm256_movemask_ps ((__m256) mask) == 0;
}

inline UIntLanes joinSeedBits (const SeedBits* quarters) noexcept
{
    return __builtin_shufflevector (quarters[0], quarters[1], 0, 1, 2, 3, 4, 5, 6, 7);
}

// saturate, lane by lane: each half through the four-wide lanes' own.
forcedinline FloatLanes saturateLanes (FloatLanes x) noexcept
{
    const myr::FloatLanes low = __builtin_shufflevector (x, x, 0, 1, 2, 3);
    const myr::FloatLanes high = __builtin_shufflevector (x, x, 4, 5, 6, 7);
    return __builtin_shufflevector (myr::saturateLanes (low), myr::saturateLanes (high), 0, 1, 2, 3, 4, 5, 6, 7);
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
