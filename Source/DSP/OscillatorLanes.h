#pragma once

#include "DSP/FloatLanes.h"
#include "DSP/VoiceBlockSettings.h"
#include "DSP/VoiceMonitorBuffers.h"
#include "DSP/VoiceParams.h"

namespace myr
{
class Voice;

#if MYR_VECTOR_LANES
// One run of the oscillators, sub, noise and mixer for up to four voices side by side. The inputs come from each
// voice's renderLaneControls, interleaved (sample j of lane k at [j * stride + k]); the mixer's output goes to
// mix[k][j]. The tap lane's oscillator taps are written from tapStart on.
struct OscillatorLaneRun
{
    int stride = kLanes;
    const float* frequency = nullptr;
    const float* pitchFactor = nullptr;
    float* mix[kLanes] {};
    VoiceMonitorBuffers* taps = nullptr;
    int tapLane = -1;
    int tapStart = 0;
};

// Voices[0..count) (count 1..4, all with these settings and no cables), one per lane, with exactly the
// arithmetic of a voice's own oscillator and mixer stages in each lane.
void renderOscillatorLanes (Voice* const* voices, int count, const VoiceBlockSettings& settings,
                            const VoiceParams& params, const OscillatorLaneRun& run, int numSamples) noexcept;
#endif
} // namespace myr
