#include "DSP/VoiceRenderer.h"

#include "DSP/FloatLanes.h"
#include "DSP/Voice.h"
#include "DSP/VoiceFilterLanes.h"

namespace myr
{
namespace
{
// Samples per run: the per-voice scratch lives on the stack (about 9 KB for a group of four).
constexpr int kRunLength = 64;

struct GroupScratch
{
    alignas (16) float mix[kLanes][kRunLength];
    alignas (16) float cutoff[kLanes][kRunLength];
    alignas (16) float amp[kLanes][kRunLength];
    // Interleaved by lane for the filters.
    alignas (16) float x[kRunLength * kLanes];
    alignas (16) float g1[kRunLength * kLanes];
    alignas (16) float h1[kRunLength * kLanes];
    alignas (16) float g2[kRunLength * kLanes];
    alignas (16) float h2[kRunLength * kLanes];
    alignas (16) float y[kRunLength * kLanes];
};

// Up to four sounding voices, rendered run by run.
void renderGroup (const VoiceJob* jobs, int count, float* out0, float* out1, int numSamples, const VoiceParams& params,
                  const float* lfo1, const float* lfo2, uint64_t routingMask) noexcept
{
    Voice::Block blocks[kLanes];
    VoiceFilter* filters[kLanes] {};
    for (int k = 0; k < count; ++k)
    {
        blocks[k] = jobs[k].voice->beginBlock (params, routingMask);
        filters[k] = &jobs[k].voice->filter;
    }
    const bool filterOn = blocks[0].settings.filterOn;

    GroupScratch scratch;
    for (int start = 0; start < numSamples; start += kRunLength)
    {
        const int n = std::min (kRunLength, numSamples - start);
        for (int k = 0; k < count; ++k)
            jobs[k].voice->renderControls (blocks[k], params, start, n, lfo1, lfo2, jobs[k].monitorIn,
                                           jobs[k].monitorOut, scratch.mix[k], scratch.cutoff[k], scratch.amp[k]);

        const float* filtered[kLanes] {};
        if (filterOn)
        {
            for (int k = 0; k < count; ++k)
            {
                filters[k]->coefficients (scratch.cutoff[k], n, scratch.g1 + k, scratch.h1 + k, scratch.g2 + k,
                                          scratch.h2 + k, kLanes);
                for (int j = 0; j < n; ++j)
                    scratch.x[j * kLanes + k] = scratch.mix[k][j];
            }
            processFilterLanes (filters, count,
                                { scratch.x, scratch.g1, scratch.h1, scratch.g2, scratch.h2, scratch.y }, n);
            for (int k = 0; k < count; ++k)
            {
                for (int j = 0; j < n; ++j)
                    scratch.mix[k][j] = scratch.y[j * kLanes + k];
                filtered[k] = scratch.mix[k];
            }
        }
        else
        {
            for (int k = 0; k < count; ++k)
                filtered[k] = scratch.mix[k];
        }

        for (int k = 0; k < count; ++k)
        {
            const float gain = blocks[k].settings.masterGain;
            const float* amp = scratch.amp[k];
            float* o0 = out0 + start;
            for (int j = 0; j < n; ++j)
                o0[j] += filtered[k][j] * gain * amp[j];
            if (out1 != nullptr)
            {
                float* o1 = out1 + start;
                for (int j = 0; j < n; ++j)
                    o1[j] += filtered[k][j] * gain * amp[j];
            }
        }
    }

    for (int k = 0; k < count; ++k)
        jobs[k].voice->endBlock();
}
} // namespace

void renderVoices (const VoiceJob* jobs, int count, juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                   const VoiceParams& params, const float* lfo1, const float* lfo2, uint64_t routingMask) noexcept
{
    if (numSamples <= 0)
        return;
    float* out0 = buffer.getWritePointer (0, startSample);
    float* out1 = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1, startSample) : nullptr;

    // Sounding voices go in groups of four, in job order; a silent one only fills the taps it owes.
    VoiceJob group[kLanes];
    int inGroup = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& job = jobs[i];
        if (! job.voice->active)
        {
            if (job.monitorOut != nullptr)
                job.voice->writeIdleMonitorTaps (*job.monitorOut, numSamples);
            continue;
        }
        group[inGroup++] = job;
        if (inGroup == kLanes)
        {
            renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask);
            inGroup = 0;
        }
    }
    if (inGroup > 0)
        renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask);
}
} // namespace myr
