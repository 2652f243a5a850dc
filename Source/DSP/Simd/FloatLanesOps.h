// The lane types and operations, for one width of lanes: included inside a namespace that has defined kLanes, so
// that four and eight lanes share one text. No include guard: each width includes it once in its own namespace.

using FloatLanes = float __attribute__ ((vector_size (4 * kLanes)));
using IntLanes = int __attribute__ ((vector_size (4 * kLanes)));
using UIntLanes = unsigned int __attribute__ ((vector_size (4 * kLanes)));
using DoubleLanes = double __attribute__ ((vector_size (8 * kLanes)));
// Half the lanes in double precision (the whole lanes in double would need a wider calling convention).
using DoubleHalf = double __attribute__ ((vector_size (4 * kLanes)));

inline FloatLanes broadcastLanes (float x) noexcept
{
    return FloatLanes {} + x;
}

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

// x / divisor worked out in double precision and rounded back to float, lane by lane (the double lanes stay
// inside: as an argument or a result they would need a wider calling convention).
inline FloatLanes divideInDouble (FloatLanes x, double divisor) noexcept
{
    return __builtin_convertvector(__builtin_convertvector(x, DoubleLanes) / divisor, FloatLanes);
}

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

inline FloatLanes absLanes (FloatLanes x) noexcept
{
    return (FloatLanes) ((IntLanes) x & 0x7fffffff);
}

// A 32-bit value's float in each lane, rounded once: its upper and lower 16 bits convert exactly and their sum
// rounds once (the lanes convert signed values only).
forcedinline FloatLanes unsignedToFloat (UIntLanes x) noexcept
{
    const IntLanes top16 = (IntLanes) (x >> 16u), low16 = (IntLanes) (x & 0xffffu);
    return __builtin_convertvector(top16, FloatLanes) * broadcastLanes (65536.0f)
           + __builtin_convertvector(low16, FloatLanes);
}
