// The noise generator's step and colours, written once as templates on the sample type T: float for one voice
// (NoiseGenerator.h) and a lane type for voices side by side (OscillatorLanesBody.h), so both give the same bits.
// Included inside a namespace with SampleType.h's lanesOf, clampLanes, selectLanes, multiplyLow64 and
// unsignedToFloat for its lane type in reach. No include guard: each lane width includes it once in its own
// namespace.

// The framework's random generator's step (juce::Random): seed * 0x5deece66d + 11 mod 2^48, for one seed or a group
// of seeds side by side. Unmasked, the same step mod 2^64: its lower 48 bits are the step's whatever the bits above
// (a product's and a sum's lower bits come from the lower bits alone), so seeds kept in lanes through a run skip
// the mask at every step and take it once when they are handed back.
template <typename Seed>
forcedinline Seed nextSeedUnmasked (Seed seed) noexcept
{
    return multiplyLow64 (seed, 0x5deece66dULL) + 11ULL;
}

template <typename Seed>
forcedinline Seed nextSeed (Seed seed) noexcept
{
    return nextSeedUnmasked (seed) & 0xffffffffffffULL;
}

// The framework generator's float in [0, 1) from bits 16-47 of a seed (bits), kept below 1.
template <typename T, typename Bits>
forcedinline T uniformFromBits (Bits bits) noexcept
{
    // The scale is a power of two: the division's float exactly.
    const T result = unsignedToFloat (bits) * lanesOf<T> (1.0f / 4294967296.0f);
    const T top = lanesOf<T> (1.0f - std::numeric_limits<float>::epsilon());
    return selectLanes (top < result, top, result);
}

// Each colour takes white noise w in [-1, 1) and the colour's own state.

// White noise from a uniform value in [0, 1).
template <typename T>
forcedinline T whiteNoise (T uniform) noexcept
{
    return lanesOf<T> (2.0f) * uniform - lanesOf<T> (1.0f);
}

// Paul Kellet's refined pink filter over its seven states; not clamped. A noise nobody hears only moves the states
// (movePinkStates): the output is a sum of them that nothing keeps.
template <typename T>
forcedinline void movePinkFilters (T (&b)[7], T w) noexcept
{
    b[0] = lanesOf<T> (0.99886f) * b[0] + lanesOf<T> (0.0555179f) * w;
    b[1] = lanesOf<T> (0.99332f) * b[1] + lanesOf<T> (0.0750759f) * w;
    b[2] = lanesOf<T> (0.969f) * b[2] + lanesOf<T> (0.153852f) * w;
    b[3] = lanesOf<T> (0.8665f) * b[3] + lanesOf<T> (0.3104856f) * w;
    b[4] = lanesOf<T> (0.55f) * b[4] + lanesOf<T> (0.5329522f) * w;
    b[5] = lanesOf<T> (-0.7616f) * b[5] - lanesOf<T> (0.016898f) * w;
}

template <typename T>
forcedinline T pinkNoise (T (&b)[7], T w) noexcept
{
    movePinkFilters (b, w);
    const T pink = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + lanesOf<T> (0.5362f) * w) * lanesOf<T> (0.11f);
    b[6] = lanesOf<T> (0.115926f) * w;
    return pink;
}

template <typename T>
forcedinline void movePinkStates (T (&b)[7], T w) noexcept
{
    movePinkFilters (b, w);
    b[6] = lanesOf<T> (0.115926f) * w;
}

// Red: white noise through a leaky integrator, scaled by 4 and clamped.
template <typename T>
forcedinline void moveRedState (T& red, T w) noexcept
{
    red = lanesOf<T> (0.98f) * red + lanesOf<T> (0.02f) * w;
}

template <typename T>
forcedinline T redNoise (T& red, T w) noexcept
{
    moveRedState (red, w);
    return clampLanes (lanesOf<T> (4.0f) * red, -1.0f, 1.0f);
}

// Blue: the white noise differentiated, halved to stay within [-1, 1]. Its state is the white sample before.
template <typename T>
forcedinline T blueNoise (T& previousWhite, T w) noexcept
{
    const T blue = clampLanes ((w - previousWhite) * lanesOf<T> (0.5f), -1.0f, 1.0f);
    previousWhite = w;
    return blue;
}
