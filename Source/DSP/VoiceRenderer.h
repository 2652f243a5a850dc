#pragma once

#include "DSP/VoiceMonitorBuffers.h"
#include "DSP/VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace myr
{
class Voice;

// One voice's part in a block, with the monitor taps it reads (voices 1 to 7) or writes (voice 0).
struct VoiceJob
{
    Voice* voice = nullptr;
    const VoiceMonitorBuffers* monitorIn = nullptr;
    VoiceMonitorBuffers* monitorOut = nullptr;
};

// Adds jobs[0..count) to the buffer's samples [startSample, startSample + numSamples) in job order (the LFOs
// and monitor taps are indexed from startSample), with exactly the samples each voice would give alone: every
// stage up to the filter runs voice by voice and
// sample by sample as before (so a voice's taps are written before the next voice reads them), then the
// filters of four voices run side by side, then each voice's output is added in job order.
void renderVoices (const VoiceJob* jobs, int count, juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                   const VoiceParams& params, const float* lfo1, const float* lfo2, uint64_t routingMask) noexcept;
} // namespace myr
