// What a kernel written once on the sample type T needs beyond arithmetic, for float and for one lane type:
// included inside a namespace whose broadcastLanes makes that lane type (FloatLanes.h's, or FloatLanes8.h's eight
// wide ones). No include guard: each lane width includes it once in its own namespace.

// Float or lanes: the lanes' branches skip work no lane needs, float's loops are vectorised across units and must
// stay free of jumps.
template <typename T>
inline constexpr bool isScalarSample = std::is_same_v<T, float>;

// A constant in every lane (or the float itself).
template <typename T>
inline T lanesOf (float x) noexcept
{
    if constexpr (isScalarSample<T>)
        return x;
    else
        return broadcastLanes (x);
}
