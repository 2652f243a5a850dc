// maths::sin and maths::cos for lanes, written once on the lane types and compiled for each width (the
// four-wide lanes in SineRun.cpp, the eight-wide ones in VoiceLanesAvx2.cpp's AVX2 region): every lane gives the
// scalar function's float (Maths.h's sineQuarterTurns and sineInQuadrant), operation for operation. Included inside
// a namespace with the width's FloatLanes, DoubleHalf, loadLanes, storeLanes, isZero, absLanes, lanesOf and
// inDoublePrecision in reach. No include guard: each width includes it once in its own namespace.

// sin (x + quarterTurns * pi / 2) of values within the reduced range, widened to double: x = k pi / 2 + r with k
// whole and |r| <= pi / 4, the polynomials of r, and the quadrant k + quarterTurns choosing the sine or the cosine
// and the sign. The quadrant's two low bits are read from the rounding shift's sum, whose low bits hold k.
forcedinline DoubleHalf sineInRangeLanes (DoubleHalf d, int quarterTurns) noexcept
{
    using namespace maths;
    using D = DoubleHalf;
    using Bits = unsigned long long __attribute__ ((vector_size (sizeof (DoubleHalf))));
    const D shifted = d * kTwoOverPi + kRoundingShift;
    const D k = shifted - kRoundingShift;
    const D r = (d - k * kHalfPiHigh) - k * kHalfPiLow;
    const D r2 = r * r;
    const D s = r + (r * r2) * (kSin3 + r2 * (kSin5 + r2 * (kSin7 + r2 * (kSin9 + r2 * kSin11))));
    const D c = 1.0 + r2 * (kCos2 + r2 * (kCos4 + r2 * (kCos6 + r2 * (kCos8 + r2 * (kCos10 + r2 * kCos12)))));
    const Bits quadrant = (Bits) shifted + (unsigned long long) quarterTurns;
    const Bits odd = -(quadrant & 1u); // all ones where the cosine is taken
    const Bits sign = (quadrant & 2u) << 62;
    return (D) ((((Bits) c & odd) | ((Bits) s & ~odd)) ^ sign);
}

// sin (x + quarterTurns * pi / 2) of phases into out (which may be phases), a register of lanes at a time; a register
// holding a value beyond the reduced range (or NaN or infinite) goes value by value through the scalar function.
// Returns how many it took: every whole register's worth of numValues.
inline int quarterTurnsInLanes (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    const FloatLanes range = lanesOf<FloatLanes> ((float) maths::kSineReducedRange);
    int i = 0;
    for (; i + kLanes <= numValues; i += kLanes)
    {
        const FloatLanes x = loadLanes (phases + i);
        if (isZero (~(absLanes (x) < range)))
            storeLanes (out + i, inDoublePrecision (x, [quarterTurns] (DoubleHalf d)
                                                    { return sineInRangeLanes (d, quarterTurns); }));
        else
            for (int k = i; k < i + kLanes; ++k)
                out[k] = maths::sineQuarterTurns (phases[k], quarterTurns);
    }
    return i;
}
