// The voices' filtered samples added into the output a register of samples at a time, written once for both lane
// widths (VoiceRenderer.cpp's four-wide sums, VoiceLanesAvx2.cpp's eight-wide ones). Included inside a namespace with
// the width's FloatLanes, loadLanes, storeLanes and splatLanes in reach. No include guard: each width includes it
// once in its own namespace.

// rows[k] holds voice k's samples [first, first + kLanes); each is multiplied by the gain, then by the voice's level
// (a held level read from its first sample), and added to out0 and out1 (when not null) in voice order: the same
// products and sums as a sample at a time.
forcedinline void addVoiceRows (const FloatLanes* rows, int count, const float* const* amps, const int* ampSteps,
                                FloatLanes gain, float* out0, float* out1, int first) noexcept
{
    FloatLanes left = loadLanes (out0 + first);
    FloatLanes right = out1 != nullptr ? loadLanes (out1 + first) : left;
    for (int k = 0; k < count; ++k)
    {
        const FloatLanes amp = ampSteps[k] != 0 ? loadLanes (amps[k] + first) : splatLanes (amps[k][0]);
        const FloatLanes y = rows[k] * gain * amp;
        left = left + y;
        right = right + y;
    }
    storeLanes (out0 + first, left);
    if (out1 != nullptr)
        storeLanes (out1 + first, right);
}
