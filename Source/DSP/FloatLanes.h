#pragma once

#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace myr
{
// Four floats worked on side by side with plain IEEE arithmetic, lane by lane, so each lane gets exactly
// what the same scalar expression gives. GCC and Clang map it onto one SSE2 register (x86-64, where wider
// vectors would be split in two and crowd the sixteen registers) or WebAssembly's 128-bit SIMD; other
// compilers get a loop over an array.
inline constexpr int kLanes = 4;

// The longest run the voices' lanes take at once (their scratch is on the stack).
inline constexpr int kLaneRunLength = 64;

#if defined(__GNUC__) || defined(__clang__)
using FloatLanes = float __attribute__ ((vector_size (4 * kLanes)));

inline FloatLanes broadcastLanes (float x) noexcept
{
    return FloatLanes {} + x;
}

// Whole voices run in lanes only where the compiler has vector types: comparisons give IntLanes masks
// (all ones or all zeros per lane), and a double-precision step converts the four lanes to double and back.
 #define MYR_VECTOR_LANES 1
using IntLanes = int __attribute__ ((vector_size (4 * kLanes)));
using UIntLanes = unsigned int __attribute__ ((vector_size (4 * kLanes)));
using DoubleLanes = double __attribute__ ((vector_size (8 * kLanes)));

// mask ? a : b, lane by lane.
inline FloatLanes selectLanes (IntLanes mask, FloatLanes a, FloatLanes b) noexcept
{
    return (FloatLanes) ((mask & (IntLanes) a) | (~mask & (IntLanes) b));
}

// x < low ? low : (high < x ? high : x), lane by lane (std::clamp's order of tests).
inline FloatLanes clampLanes (FloatLanes x, float low, float high) noexcept
{
    const FloatLanes lo = broadcastLanes (low), hi = broadcastLanes (high);
    return selectLanes (x < lo, lo, selectLanes (hi < x, hi, x));
}

// True when no lane of the mask is set.
inline bool isZero (IntLanes mask) noexcept
{
 #if defined(__SSE2__)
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

// x / divisor worked out in double precision and rounded back to float, lane by lane (the double lanes stay
// inside: as an argument or a result they would need AVX's calling convention).
inline FloatLanes divideInDouble (FloatLanes x, double divisor) noexcept
{
    return __builtin_convertvector(__builtin_convertvector(x, DoubleLanes) / divisor, FloatLanes);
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

inline FloatLanes loadLanes (const float* p) noexcept
{
    FloatLanes v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void storeLanes (float* p, FloatLanes v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}
} // namespace myr
