// The oscillator units' arithmetic, written once as templates on the sample type T: float for one voice
// (OscillatorUnits.h) and a lane type for voices side by side (OscillatorLanesBody.h, four and eight wide), so every
// path gives the same bits. Included inside a namespace that has the kShape constants, maths::sin and sineRun in
// reach and, for its lane type, SampleType.h's lanesOf, selectLanes, clampLanes, isZero, loadLanes and storeLanes
// (float takes FloatLanes.h's scalar overloads). No include guard: each lane width includes it once in its own
// namespace, so the eight-wide copy is compiled for the processor that runs it.

// Band-limiting correction of a unit step at the phase wrap.
template <typename T>
forcedinline T polyBlep (T t, T dt) noexcept
{
    const T one = lanesOf<T> (1.0f), zero = lanesOf<T> (0.0f);
    const auto afterMask = t < dt;
    const auto beforeMask = t > one - dt;
    // Away from the wrap in every lane the correction is 0: the divisions are skipped, most samples.
    if constexpr (! isScalarSample<T>)
        if (isZero (afterMask | beforeMask))
            return zero;
    // Both branches are computed and one selected.
    const T x1 = t / dt;
    const T x2 = (t - one) / dt;
    const T afterWrap = lanesOf<T> (2.0f) * x1 - x1 * x1 - one;
    const T beforeWrap = x2 * x2 + lanesOf<T> (2.0f) * x2 + one;
    return selectLanes (afterMask, afterWrap, selectLanes (beforeMask, beforeWrap, zero));
}

// One sample of a unit at phase t and increment dt; the triangle integrates into its state.
template <int Shape, typename T>
forcedinline T unitSample (T t, T dt, T& triangleState) noexcept
{
    const T one = lanesOf<T> (1.0f), half = lanesOf<T> (0.5f);
    if constexpr (Shape == kShapeSaw)
    {
        return lanesOf<T> (2.0f) * t - one - polyBlep (t, dt);
    }
    else if constexpr (Shape == kShapeSquare)
    {
        T u = t + half;
        u = selectLanes (u >= one, u - one, u);
        return selectLanes (t < half, one, -one) + polyBlep (t, dt) - polyBlep (u, dt);
    }
    else if constexpr (Shape == kShapeTriangle)
    {
        // The plain square, integrated without band limiting; the clamp keeps the integrator bounded.
        const T s = triangleState + lanesOf<T> (4.0f) * dt * selectLanes (t < half, one, -one);
        triangleState = clampLanes (s, -1.0f, 1.0f);
        return triangleState;
    }
    else
    {
        // 6.2831855f: 2 pi rounded to float, a cycle of phase in radians.
        if constexpr (isScalarSample<T>)
        {
            return maths::sin (6.2831855f * t);
        }
        else
        {
            // The same sine lane by lane, through memory.
            alignas (sizeof (T)) float x[sizeof (T) / sizeof (float)];
            storeLanes (x, lanesOf<T> (6.2831855f) * t);
            sineRun (x, x, (int) (sizeof (T) / sizeof (float)));
            return loadLanes (x);
        }
    }
}

// A unit's phase moves on by dt and wraps only at the top (a negative increment lets it fall below 0), `wrapped`
// telling whether it did.
template <typename T, typename Mask>
forcedinline void stepPhase (T& phase, T dt, Mask& wrapped) noexcept
{
    const T next = phase + dt;
    const T one = lanesOf<T> (1.0f);
    wrapped = next >= one;
    phase = selectLanes (wrapped, next - one, next);
}

// This sample of a unit at increment dt; then its phase moves on.
template <int Shape, typename T, typename Mask>
forcedinline T unitStep (T& phase, T dt, T& triangleState, Mask& wrapped) noexcept
{
    const T out = unitSample<Shape> (phase, dt, triangleState);
    stepPhase (phase, dt, wrapped);
    return out;
}
