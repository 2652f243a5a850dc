// The voice's mixer, written once as a template on the sample type T (float for a voice's own sample loop, a lane
// type for the oscillator lanes), so both give the same bits. Included inside a namespace with SampleType.h's
// lanesOf for its lane type in reach, after VoiceBlockSettings.h and VoiceParams.h. No include guard: each lane
// width includes it once in its own namespace.

// One sample of the mixer: the sources at their levels, the ring modulator (which ignores the levels and switches)
// when its knob is up, and the patch bay's mix sum when a cable feeds it.
template <typename T>
forcedinline T mixSample (T osc1, T osc2, T sub, T noise, const VoiceBlockSettings& s, const VoiceParams& params,
                          bool cabled, T cableSum) noexcept
{
    T mix = osc2 * lanesOf<T> (s.osc2Level) + osc1 * lanesOf<T> (s.osc1Level) + sub * lanesOf<T> (s.subLevel)
            + noise * lanesOf<T> (s.noiseLevel);
    // The knob runs 0..10; the ring's product is at full level at 10.
    const float ring = params.ringModMix->load() / 10.0f;
    if (ring > 0.0f)
        mix = mix + osc1 * osc2 * lanesOf<T> (ring);
    if (cabled)
        mix = mix + cableSum;
    return mix;
}
