// The filter's cutoff, written once as a template on the sample type T (float, or a lane type of voices side by
// side) for every path that works it out: a voice's own stages (Voice.h) and the oscillator lanes
// (OscillatorLanesBody.h). Included inside a namespace where OscillatorKernels.h's lanesOf and the lane type's
// clampLanes are in reach, after Voice.h's constants. No include guard: each lane width includes it in its own
// namespace.

// The cutoff in Hz: the knob, opened by the filter envelope's value over its range times the knob's reach
// (envReach), then moved by the patch bay's cutoff sum when a cable feeds it, within the cutoff's range.
template <typename T>
forcedinline T filterCutoff (T knob, T reach, T envValue, bool cabled = false, T cableSum = lanesOf<T> (0.0f)) noexcept
{
    T cutoff = knob + envValue * lanesOf<T> (kFilterEnvRange) * reach;
    if (cabled)
        cutoff = cutoff + lanesOf<T> (kCutoffPerPatchUnit) * cableSum;
    return clampLanes (cutoff, kMinCutoffHz, kMaxCutoffHz);
}
