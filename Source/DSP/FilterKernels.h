// The voice filter's arithmetic, written once as templates on the sample type T: float for one filter (FilterSection,
// VoiceFilter) and a lane type for voices' filters side by side (VoiceFilterLanesBody.h, four and eight wide), so
// every path gives the same bits. Included inside a namespace with SampleType.h's lanesOf, selectLanes and the lane
// type's absLanes and inDoublePrecision in reach, and ExpKernel.h's expDoubleInRange. No include guard: each lane
// width includes it once in its own namespace.

// One topology-preserving state-variable section's state (s1, s2) and damping (r2 = 1 / Q).
template <typename T>
struct SectionState
{
    T s1, s2, r2;

    // One sample at coefficient g and gain h, the framework section's products in its order: the high-, band- and
    // low-pass outputs.
    forcedinline void step (T x, T g, T h, T& hp, T& bp, T& lp) noexcept
    {
        hp = h * (x - s1 * (g + r2) - s2);
        bp = hp * g + s1;
        s1 = hp * g + bp;
        lp = bp * g + s2;
        s2 = bp * g + lp;
    }
};

// The section's output of this type (low-pass for anything unknown).
template <typename T>
forcedinline T sectionOutput (juce::dsp::StateVariableTPTFilterType type, T hp, T bp, T lp) noexcept
{
    switch (type)
    {
    case juce::dsp::StateVariableTPTFilterType::bandpass:
        return bp;
    case juce::dsp::StateVariableTPTFilterType::highpass:
        return hp;
    case juce::dsp::StateVariableTPTFilterType::lowpass:
    default:
        return lp;
    }
}

// tanh through one double-precision exponential, (e^2x - 1) / (e^2x + 1) rounded to float once: it matches
// std::tanh (float) to rounding and costs a fraction of it. Tiny inputs return themselves. The exponential sees at
// most |x| = 20, which keeps it in its range: beyond, the float is the limit, +-1, exactly (a NaN sees -20 and is
// returned as it is).
template <typename T>
forcedinline T saturate (T x) noexcept
{
    const T low = lanesOf<T> (-20.0f), high = lanesOf<T> (20.0f);
    const T bounded = selectLanes (low <= x, selectLanes (x <= high, x, high), low);
    const T t = inDoublePrecision (bounded,
                                   [] (auto d)
                                   {
                                       const auto e = expDoubleInRange (d + d);
                                       return (e - 1.0) / (e + 1.0);
                                   });
    // A float is below 1e-8 in double precision exactly when it is at most 1e-8f (the float just under it).
    return selectLanes (lanesOf<T> (1.0e-8f) < absLanes (x), t, x);
}

// The soft clipper between the low-pass halves: its drive into the saturation and its level after it.
inline constexpr float kClipDrive = 1.4f;
inline constexpr float kClipLevel = 0.85f;

template <typename T>
forcedinline T clipBetweenHalves (T lowpass1) noexcept
{
    return saturate (lanesOf<T> (kClipDrive) * lowpass1) * lanesOf<T> (kClipLevel);
}

// The four-pole low-pass's first half and the clipper after it: what goes into the second half.
template <typename T>
forcedinline T lowpassFirstHalf (SectionState<T>& first, T x, T g1, T h1) noexcept
{
    T hp, bp, lp;
    first.step (x, g1, h1, hp, bp, lp);
    return clipBetweenHalves (lp);
}

// The four-pole low-pass's second (resonant) half: the filter's output.
template <typename T>
forcedinline T lowpassSecondHalf (SectionState<T>& second, T clipped, T g2, T h2) noexcept
{
    T hp, bp, lp;
    second.step (clipped, g2, h2, hp, bp, lp);
    return lp;
}

// One sample of the voice's four-pole low-pass: the first half, the clipper, the second (resonant) half, each with
// its own coefficients.
template <typename T>
forcedinline T lowpassSample (SectionState<T>& first, SectionState<T>& second, T x, T g1, T h1, T g2, T h2) noexcept
{
    return lowpassSecondHalf (second, lowpassFirstHalf (first, x, g1, h1), g2, h2);
}

// One sample of the voice's single-section modes (band-pass or high-pass) with the mode's gain after it.
template <typename T>
forcedinline T modeSample (SectionState<T>& section, juce::dsp::StateVariableTPTFilterType type, T x, T g, T h,
                           T gain) noexcept
{
    T hp, bp, lp;
    section.step (x, g, h, hp, bp, lp);
    return sectionOutput (type, hp, bp, lp) * gain;
}
