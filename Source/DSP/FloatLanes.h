#pragma once

#include <cstring>

namespace myr
{
// Four floats worked on side by side with plain IEEE arithmetic, lane by lane, so each lane gets exactly
// what the same scalar expression gives. GCC and Clang map it onto SSE2 (x86-64) or WebAssembly's 128-bit
// SIMD; other compilers get a loop over an array.
#if defined(__GNUC__) || defined(__clang__)
using FloatLanes = float __attribute__ ((vector_size (16)));

inline FloatLanes broadcastLanes (float x) noexcept
{
    return FloatLanes { x, x, x, x };
}
#else
struct FloatLanes
{
    float v[4];

    float operator[] (int i) const noexcept { return v[i]; }
    float& operator[] (int i) noexcept { return v[i]; }

    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept
    {
        return { a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3] };
    }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept
    {
        return { a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3] };
    }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept
    {
        return { a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3] };
    }
};

inline FloatLanes broadcastLanes (float x) noexcept
{
    return { x, x, x, x };
}
#endif

inline constexpr int kLanes = 4;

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
