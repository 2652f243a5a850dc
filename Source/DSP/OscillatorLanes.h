#pragma once

#include "DSP/Simd/FloatLanes.h"
#include "DSP/VoiceBlockSettings.h"
#include "DSP/VoiceMonitorBuffers.h"
#include "DSP/VoiceParams.h"
#include "DSP/VoicePatchInputs.h"

namespace myr
{
class Voice;

#if MYR_VECTOR_LANES
// One run of the oscillators, sub, noise, cables and mixer for up to a lane width of voices side by side. The inputs
// come from each voice's renderLaneControls, interleaved (sample j of lane k at [j * stride + k]); the mixer's output
// goes to mix[k][j]. Samples, LFOs and taps are indexed from `start`.
struct OscillatorLaneRun
{
    Voice* voices[kMaxVoiceLanes] {};
    int count = 0; // 1..the lane width
    int stride = kLanes;
    int controlStride = kLanes; // the frequency's and pitch factor's rows: 0 when the first holds for the run
    int start = 0;
    const float* frequency = nullptr;
    const float* pitchFactor = nullptr;
    float* mix[kMaxVoiceLanes] {};
    // When set, the mixer's output goes here instead, sample j at [j * stride] (every lane of the register, so
    // unused lanes get the output of a silent unit): the filters' interleaved input.
    float* mixRows = nullptr;
    // Without cables: the tap lane's source taps are written. With cables: the envelopes' values (before the
    // run and after each sample) give the filter's cutoff and the amplifier's level; the other patch sources
    // are the LFOs and the taps (all eight present) that every lane reads.
    VoiceMonitorBuffers* taps = nullptr;
    int tapLane = -1;
    const VoicePatchInputs* patch = nullptr;
    const float* lfo1 = nullptr;
    const float* lfo2 = nullptr;
    // The cutoff knob as read for each sample of the run, and its envelope reach (Voice::SampleReads).
    const float* cutoffKnob = nullptr;
    const float* cutoffReach = nullptr;
    const VoiceMonitorBuffers* sources = nullptr;
    const float* filterEnv[kMaxVoiceLanes] {};
    const float* ampEnv[kMaxVoiceLanes] {};
    float ampBefore[kMaxVoiceLanes] {};
    float filterBefore[kMaxVoiceLanes] {};
    float* cutoff[kMaxVoiceLanes] {};
    float* amp[kMaxVoiceLanes] {};
};

// Each run's voices (all with these settings), one per lane, with exactly the arithmetic of a voice's own stages in
// each lane; one or two runs, which step side by side.
// laneWidth is voiceLaneWidth()'s (4 or 8): each run holds at most that many voices.
void renderOscillatorLanes (const OscillatorLaneRun* runs, int numRuns, int laneWidth,
                            const VoiceBlockSettings& settings, const VoiceParams& params, int numSamples) noexcept;

// The same at each width (runs of at most that many voices).
namespace lanes4
{
void renderOscillatorRuns (const OscillatorLaneRun* runs, int numRuns, const VoiceBlockSettings& settings,
                           const VoiceParams& params, int numSamples) noexcept;
}
namespace lanes8
{
void renderOscillatorRuns (const OscillatorLaneRun* runs, int numRuns, const VoiceBlockSettings& settings,
                           const VoiceParams& params, int numSamples) noexcept;
}
#endif
} // namespace myr
