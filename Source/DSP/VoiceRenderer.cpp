#include "DSP/VoiceRenderer.h"

#include "DSP/Simd/FloatLanes.h"
#include "DSP/Simd/FloatLanesMoves.h"
#include "DSP/Simd/LaneWidth.h"
#include "DSP/OscillatorLanes.h"
#include "DSP/Voice.h"
#include "DSP/VoiceFilterLanes.h"

#include <algorithm>

namespace myr
{
namespace
{
// Samples per run: the per-voice scratch lives on the stack (about 26 KB for a group of eight).
constexpr int kRunLength = kLaneRunLength;
constexpr int kGroup = kFilterGroup;

// Each voice's cutoff and amplifier level per sample (with cables, first its envelopes' values).
struct VoiceControls
{
    alignas (16) float cutoff[kGroup][kRunLength];
    alignas (16) float amp[kGroup][kRunLength];
};

struct GroupScratch : VoiceControls
{
    alignas (16) float mix[kGroup][kRunLength];
    VoiceControls envelopes;
    float ampBefore[kGroup];
    float filterBefore[kGroup];
    // A voice whose cutoff or amplitude holds through the run has only its first sample written.
    bool cutoffHolds[kGroup];
    bool ampHolds[kGroup];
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

// Whether values[0..n) all equal values[0] exactly (a NaN never does), four at a time where there are lanes.
bool holdsStill (const float* values, int n) noexcept
{
    const float first = values[0];
    int i = 0;
#if MYR_VECTOR_LANES
    IntLanes moved {};
    for (; i + kLanes <= n; i += kLanes)
        moved |= loadLanes (values + i) != broadcastLanes (first);
    if (! isZero (moved))
        return false;
#endif
    for (; i < n; ++i)
        if (! juce::exactlyEqual (values[i], first))
            return false;
    return true;
}

// Whether a voice's sources can run in lanes. With cables a voice's sources feed back into it, except where
// they come from the taps another voice wrote: the voices that read all eight taps go in lanes, the one that
// writes them goes on its own, first.
bool sourcesInLanes (const VoiceJob& job, bool anyCable) noexcept
{
    if (! anyCable)
        return true;
    const auto* taps = job.monitorIn;
    return job.monitorOut == nullptr && taps != nullptr && taps->osc1 != nullptr && taps->osc2 != nullptr
           && taps->sub != nullptr && taps->noise != nullptr && taps->gate != nullptr && taps->trig != nullptr
           && taps->vel != nullptr && taps->kybd != nullptr;
}

#if MYR_VECTOR_LANES
constexpr bool kVectorLanes = true;

 #include "DSP/VoiceSumKernel.h"

// The lane voices' own stages, then their sources, cables and mixers laneWidth voices at a time. `lanes` lists the
// group's lane voices in job order.
void renderControlsInLanes (const VoiceJob* jobs, Voice* const* voices, const int* lanes, int numLanes, int laneWidth,
                            const Voice::Block& block, const VoiceParams& params, const float* lfo1, const float* lfo2,
                            GroupScratch& scratch, bool mixIntoRows, int start, int n) noexcept
{
    const auto& patch = block.patch;
    // The lane voices render each sample side by side: they share its reads of the per-sample switches and knobs.
    Voice::SampleReads reads;
    reads.read (params, start, n);
    bool holds[kGroup] {}, allHold = true;
    for (int i = 0; i < numLanes; ++i)
    {
        const int k = lanes[i];
        auto& envelopes = patch.anyCable ? scratch.envelopes : scratch;
        holds[i] = voices[k]->renderLaneControls (
            block, start, n, jobs[k].monitorOut,
            { scratch.frequency + i, scratch.pitchFactor + i, kGroup, envelopes.cutoff[k], envelopes.amp[k],
              &scratch.ampBefore[k], &scratch.filterBefore[k], &reads, &scratch.cutoffHolds[k], &scratch.ampHolds[k] });
        allHold = allHold && holds[i];
    }
    // When every lane voice's frequency and pitch factor hold, the lanes read the first row throughout;
    // otherwise the voices that wrote one row fill the others with it.
    if (! allHold)
        for (int i = 0; i < numLanes; ++i)
            if (holds[i])
                for (int j = 1; j < n; ++j)
                {
                    scratch.frequency[j * kGroup + i] = scratch.frequency[i];
                    scratch.pitchFactor[j * kGroup + i] = scratch.pitchFactor[i];
                }

    OscillatorLaneRun runs[kGroup / kLanes];
    int numRuns = 0;
    for (int first = 0; first < numLanes; first += laneWidth)
    {
        const int inLanes = std::min (laneWidth, numLanes - first);
        auto& run = runs[numRuns++];
        run.count = inLanes;
        run.stride = kGroup;
        run.controlStride = allHold ? 0 : kGroup;
        run.start = start;
        run.frequency = scratch.frequency + first;
        run.pitchFactor = scratch.pitchFactor + first;
        if (mixIntoRows)
            run.mixRows = scratch.x + first;
        for (int i = 0; i < inLanes; ++i)
        {
            const int k = lanes[first + i];
            run.voices[i] = voices[k];
            run.mix[i] = scratch.mix[k];
            if (jobs[k].monitorOut != nullptr)
            {
                run.taps = jobs[k].monitorOut;
                run.tapLane = i;
            }
            if (patch.anyCable)
            {
                run.sources = jobs[k].monitorIn;
                run.filterEnv[i] = scratch.envelopes.cutoff[k];
                run.ampEnv[i] = scratch.envelopes.amp[k];
                run.ampBefore[i] = scratch.ampBefore[k];
                run.filterBefore[i] = scratch.filterBefore[k];
                run.cutoff[i] = scratch.cutoff[k];
                run.amp[i] = scratch.amp[k];
            }
        }
        if (patch.anyCable)
        {
            run.patch = &patch;
            run.lfo1 = lfo1;
            run.lfo2 = lfo2;
            run.cutoffKnob = reads.cutoffKnob;
            run.cutoffReach = reads.cutoffReach;
        }
    }
    renderOscillatorLanes (runs, numRuns, laneWidth, block.settings, params, n);
}
#else
constexpr bool kVectorLanes = false;

void renderControlsInLanes (const VoiceJob*, Voice* const*, const int*, int, int, const Voice::Block&,
                            const VoiceParams&, const float*, const float*, GroupScratch&, bool, int, int) noexcept
{
}
#endif

// Up to eight sounding voices, rendered run by run.
void renderGroup (const VoiceJob* jobs, int count, float* out0, float* out1, int numSamples, const VoiceParams& params,
                  const float* lfo1, const float* lfo2, uint64_t routingMask, const float* masterGains) noexcept
{
    Voice* voices[kGroup] {};
    VoiceFilter* filters[kGroup] {};
    int taps = 0;
    // The voices read the same knobs and cables at the same rate: one block serves the group, its settings
    // kept from the last call while no knob they come from moves.
    const double sampleRate = jobs[0].voice->sampleRate;
    const auto settings = params.blockSettings != nullptr ? params.blockSettings->read (params, sampleRate)
                                                          : VoiceBlockSettings::read (params, sampleRate);
    const auto block = jobs[0].voice->beginBlock (settings, VoicePatchInputs::decode (routingMask));
    for (int k = 0; k < count; ++k)
    {
        if (k > 0)
            jobs[k].voice->beginBlock (block);
        voices[k] = jobs[k].voice;
        filters[k] = &jobs[k].voice->filter;
        taps += jobs[k].monitorOut != nullptr ? 1 : 0;
    }
    const bool filterOn = block.settings.filterOn;
    // The voices whose sources run in lanes (in job order); the others run one by one, before them, as the
    // lanes may read their taps.
    const bool anyCable = block.patch.anyCable;
    int lanes[kGroup] {}, alone[kGroup] {};
    int numLanes = 0, numAlone = 0;
    for (int k = 0; k < count; ++k)
    {
        if (kVectorLanes && (anyCable || taps <= 1) && sourcesInLanes (jobs[k], anyCable))
            lanes[numLanes++] = k;
        else
            alone[numAlone++] = k;
    }
    // One voice alone in the lanes would pay for four.
    if (numLanes == 1)
    {
        // It joins the others in job order.
        int at = numAlone++;
        for (; at > 0 && alone[at - 1] > lanes[0]; --at)
            alone[at] = alone[at - 1];
        alone[at] = lanes[0];
        numLanes = 0;
    }

    // Read once: the whole group runs at one width.
    const int laneWidth = voiceLaneWidth();
    // Every voice in lanes, in job order, into the filters: the lanes write the filters' interleaved input
    // themselves (their unused lanes' input meets zero coefficients there and stays unread).
    const bool mixIntoRows = numLanes == count && filterOn && count > 1;
    GroupScratch scratch;
    // Lanes without a voice run on zeros; nothing writes them during the block but the mixer's rows (a silent
    // unit's finite output, which zero filter coefficients turn into zeros).
    for (int j = 0; j < kRunLength && (numLanes < kGroup || count < kGroup); ++j)
    {
        for (int k = numLanes; k < kGroup; ++k)
            scratch.frequency[j * kGroup + k] = scratch.pitchFactor[j * kGroup + k] = 0.0f;
        for (int k = count; k < kGroup; ++k)
            scratch.x[j * kGroup + k] = scratch.g1[j * kGroup + k] = scratch.h1[j * kGroup + k] =
                scratch.g2[j * kGroup + k] = scratch.h2[j * kGroup + k] = 0.0f;
    }

    for (int start = 0; start < numSamples; start += kRunLength)
    {
        const int n = std::min (kRunLength, numSamples - start);
        std::fill (scratch.cutoffHolds, scratch.cutoffHolds + kGroup, false);
        std::fill (scratch.ampHolds, scratch.ampHolds + kGroup, false);
        for (int i = 0; i < numAlone; ++i)
        {
            const int k = alone[i];
            jobs[k].voice->renderControls (block, params, start, n, lfo1, lfo2, jobs[k].monitorIn, jobs[k].monitorOut,
                                           scratch.mix[k], scratch.cutoff[k], scratch.amp[k]);
        }
        if (numLanes > 0)
            renderControlsInLanes (jobs, voices, lanes, numLanes, laneWidth, block, params, lfo1, lfo2, scratch,
                                   mixIntoRows, start, n);

        // Each voice's filtered samples: sample j at filtered[k][j * stride].
        const float* filtered[kGroup] {};
        int stride = 1;
        // A held cutoff fills its run wherever the filter needs every sample's.
        const auto fillHeldCutoff = [&scratch, n] (int k)
        {
            if (scratch.cutoffHolds[k])
                std::fill (scratch.cutoff[k] + 1, scratch.cutoff[k] + n, scratch.cutoff[k][0]);
        };
        if (filterOn && count == 1)
        {
            fillHeldCutoff (0);
            // One voice: its filter sample by sample, as the lanes would run it.
            for (int j = 0; j < n; ++j)
                scratch.mix[0][j] = filters[0]->process (scratch.mix[0][j], scratch.cutoff[0][j]);
            filtered[0] = scratch.mix[0];
        }
        else if (filterOn)
        {
            // A held note's cutoff often stands still for the whole run: then one set of coefficients serves it.
            bool steady = true;
            for (int k = 0; k < count && steady; ++k)
                steady = scratch.cutoffHolds[k] || holdsStill (scratch.cutoff[k], n);
            const int rows = steady ? 1 : n;
            for (int k = 0; k < count; ++k)
            {
                if (! steady)
                    fillHeldCutoff (k);
                filters[k]->coefficients (scratch.cutoff[k], rows, scratch.g1 + k, scratch.h1 + k, scratch.g2 + k,
                                          scratch.h2 + k, kGroup);
                if (! mixIntoRows)
                    for (int j = 0; j < n; ++j)
                        scratch.x[j * kGroup + k] = scratch.mix[k][j];
            }
            processFilterLanes (filters, count,
                                { scratch.x, scratch.g1, scratch.h1, scratch.g2, scratch.h2, scratch.y, steady }, n,
                                laneWidth);
            for (int k = 0; k < count; ++k)
                filtered[k] = scratch.y + k;
            stride = kGroup;
        }
        else
        {
            for (int k = 0; k < count; ++k)
                filtered[k] = scratch.mix[k];
        }

        // Each sample takes the voices' outputs in voice order, out + y0 + y1 + ..., several samples side by side
        // where there are lanes; every voice's gain is the master volume's (the knob's one gain, or while it glides
        // one a sample).
        const float* amps[kGroup];
        int ampSteps[kGroup];
        for (int k = 0; k < count; ++k)
        {
            amps[k] = scratch.amp[k];
            ampSteps[k] = scratch.ampHolds[k] ? 0 : 1; // a held amplitude is read from its first sample
        }
        int first = 0;
#if MYR_WIDE_LANES
        // Eight samples side by side where the lanes are eight wide (the same products and sums).
        if (laneWidth == 8 && stride == kGroup)
            first = lanes8::sumFilteredVoices (
                scratch.y, amps, ampSteps, count, masterGains != nullptr ? masterGains + start : nullptr,
                block.settings.masterGain, out0 + start, out1 != nullptr ? out1 + start : nullptr, n);
#endif
#if MYR_VECTOR_LANES
        // Four samples side by side: each voice's row of four (the filter lanes' interleaved output turned
        // into rows four voices at a time), times the gain, times the level, added in voice order.
        for (; first + kLanes <= n; first += kLanes)
        {
            FloatLanes rows[kGroup];
            if (stride == 1)
                for (int k = 0; k < count; ++k)
                    rows[k] = loadLanes (filtered[k] + first);
            else
                for (int q = 0; q < count; q += kLanes)
                {
                    const float* y = scratch.y + first * kGroup + q;
                    FloatLanes r0 = loadLanes (y), r1 = loadLanes (y + kGroup), r2 = loadLanes (y + 2 * kGroup),
                               r3 = loadLanes (y + 3 * kGroup);
                    transposeQuads (r0, r1, r2, r3);
                    rows[q] = r0, rows[q + 1] = r1, rows[q + 2] = r2, rows[q + 3] = r3;
                }
            addVoiceRows (rows, count, amps, ampSteps,
                          masterGains != nullptr ? loadLanes (masterGains + start + first)
                                                 : splatLanes (block.settings.masterGain),
                          out0 + start, out1 != nullptr ? out1 + start : nullptr, first);
        }
#endif
        // The rest (every sample where there are no lanes) one at a time.
        for (; first < n; ++first)
        {
            const float gain = masterGains != nullptr ? masterGains[start + first] : block.settings.masterGain;
            float left = out0[start + first];
            float right = out1 != nullptr ? out1[start + first] : 0.0f;
            for (int k = 0; k < count; ++k)
            {
                const float y = filtered[k][first * stride] * gain * amps[k][first * ampSteps[k]];
                left += y;
                right += y;
            }
            out0[start + first] = left;
            if (out1 != nullptr)
                out1[start + first] = right;
        }
    }

    for (int k = 0; k < count; ++k)
        jobs[k].voice->endBlock();
}
} // namespace

void renderVoices (const VoiceJob* jobs, int count, juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                   const VoiceParams& params, const float* lfo1, const float* lfo2, uint64_t routingMask,
                   const float* masterGains) noexcept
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
            renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask, masterGains);
            inGroup = 0;
        }
    }
    if (inGroup > 0)
        renderGroup (group, inGroup, out0, out1, numSamples, params, lfo1, lfo2, routingMask, masterGains);
}
} // namespace myr
