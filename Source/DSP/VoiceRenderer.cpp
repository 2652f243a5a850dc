#include "DSP/VoiceRenderer.h"

#include "DSP/FloatLanes.h"
#include "DSP/OscillatorLanes.h"
#include "DSP/Voice.h"
#include "DSP/VoiceFilterLanes.h"

#include <algorithm>

namespace myr
{
namespace
{
// Samples per run: the per-voice scratch lives on the stack (about 18 KB for a group of eight).
constexpr int kRunLength = 64;
constexpr int kGroup = kFilterGroup;

struct GroupScratch
{
    alignas (16) float mix[kGroup][kRunLength];
    alignas (16) float cutoff[kGroup][kRunLength];
    alignas (16) float amp[kGroup][kRunLength];
    // Interleaved by lane for the oscillators and the filters.
    alignas (16) float frequency[kRunLength * kGroup];
    alignas (16) float pitchFactor[kRunLength * kGroup];
    alignas (16) float x[kRunLength * kGroup];
    alignas (16) float g1[kRunLength * kGroup];
    alignas (16) float h1[kRunLength * kGroup];
    alignas (16) float g2[kRunLength * kGroup];
    alignas (16) float h2[kRunLength * kGroup];
    alignas (16) float y[kRunLength * kGroup];
};

#if MYR_VECTOR_LANES
constexpr bool kVectorLanes = true;

// Each voice's own stages, then the oscillators and mixers of all of them in lanes.
void renderControlsInLanes (const VoiceJob* jobs, Voice* const* voices, int count, const Voice::Block* blocks,
                            const VoiceParams& params, GroupScratch& scratch, int start, int n) noexcept
{
    for (int k = 0; k < count; ++k)
        voices[k]->renderLaneControls (
            blocks[k], params, start, n, jobs[k].monitorOut,
            { scratch.frequency + k, scratch.pitchFactor + k, kGroup, scratch.cutoff[k], scratch.amp[k] });

    // The oscillators four voices at a time: wider vectors would crowd the registers.
    for (int first = 0; first < count; first += kLanes)
    {
        const int inLanes = std::min (kLanes, count - first);
        for (int k = inLanes; k < kLanes; ++k)
            for (int j = 0; j < n; ++j)
                scratch.frequency[j * kGroup + first + k] = scratch.pitchFactor[j * kGroup + first + k] = 0.0f;
        OscillatorLaneRun run;
        run.stride = kGroup;
        run.frequency = scratch.frequency + first;
        run.pitchFactor = scratch.pitchFactor + first;
        run.tapStart = start;
        for (int k = 0; k < inLanes; ++k)
        {
            run.mix[k] = scratch.mix[first + k];
            if (jobs[first + k].monitorOut != nullptr)
            {
                run.taps = jobs[first + k].monitorOut;
                run.tapLane = k;
            }
        }
        renderOscillatorLanes (voices + first, inLanes, blocks[0].settings, params, run, n);
    }
}
#else
constexpr bool kVectorLanes = false;

void renderControlsInLanes (const VoiceJob*, Voice* const*, int, const Voice::Block*, const VoiceParams&, GroupScratch&,
                            int, int) noexcept
{
}
#endif

// Up to eight sounding voices, rendered run by run.
void renderGroup (const VoiceJob* jobs, int count, float* out0, float* out1, int numSamples, const VoiceParams& params,
                  const float* lfo1, const float* lfo2, uint64_t routingMask) noexcept
{
    Voice::Block blocks[kGroup];
    Voice* voices[kGroup] {};
    VoiceFilter* filters[kGroup] {};
    int taps = 0;
    for (int k = 0; k < count; ++k)
    {
        blocks[k] = jobs[k].voice->beginBlock (params, routingMask);
        voices[k] = jobs[k].voice;
        filters[k] = &jobs[k].voice->filter;
        taps += jobs[k].monitorOut != nullptr ? 1 : 0;
    }
    const bool filterOn = blocks[0].settings.filterOn;
    // Cables make each sample of a voice depend on the voices before it: those voices go one by one.
    const bool oscillatorsInLanes = kVectorLanes && ! blocks[0].patch.anyCable && taps <= 1;

    GroupScratch scratch;
    for (int start = 0; start < numSamples; start += kRunLength)
    {
        const int n = std::min (kRunLength, numSamples - start);
        if (oscillatorsInLanes)
            renderControlsInLanes (jobs, voices, count, blocks, params, scratch, start, n);
        else
            for (int k = 0; k < count; ++k)
                jobs[k].voice->renderControls (blocks[k], params, start, n, lfo1, lfo2, jobs[k].monitorIn,
                                               jobs[k].monitorOut, scratch.mix[k], scratch.cutoff[k], scratch.amp[k]);

        const float* filtered[kGroup] {};
        if (filterOn)
        {
            // A held note's cutoff often stands still for the whole run: then one set of coefficients serves it.
            bool steady = true;
            for (int k = 0; k < count && steady; ++k)
                steady = std::all_of (scratch.cutoff[k], scratch.cutoff[k] + n,
                                      [c = scratch.cutoff[k][0]] (float x) { return juce::exactlyEqual (x, c); });
            const int rows = steady ? 1 : n;
            for (int k = 0; k < count; ++k)
            {
                filters[k]->coefficients (scratch.cutoff[k], rows, scratch.g1 + k, scratch.h1 + k, scratch.g2 + k,
                                          scratch.h2 + k, kGroup);
                for (int j = 0; j < n; ++j)
                    scratch.x[j * kGroup + k] = scratch.mix[k][j];
            }
            // Lanes without a voice run on zeros.
            for (int k = count; k < kGroup; ++k)
            {
                for (int j = 0; j < n; ++j)
                    scratch.x[j * kGroup + k] = 0.0f;
                for (int j = 0; j < rows; ++j)
                    scratch.g1[j * kGroup + k] = scratch.h1[j * kGroup + k] = scratch.g2[j * kGroup + k] =
                        scratch.h2[j * kGroup + k] = 0.0f;
            }
            processFilterLanes (filters, count,
                                { scratch.x, scratch.g1, scratch.h1, scratch.g2, scratch.h2, scratch.y, steady }, n);
            for (int k = 0; k < count; ++k)
            {
                for (int j = 0; j < n; ++j)
                    scratch.mix[k][j] = scratch.y[j * kGroup + k];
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

    // Sounding voices go in groups of eight, in job order; a silent one only fills the taps it owes.
    VoiceJob group[kGroup];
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
        if (inGroup == kGroup)
        {
            renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask);
            inGroup = 0;
        }
    }
    if (inGroup > 0)
        renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask);
}
} // namespace myr
