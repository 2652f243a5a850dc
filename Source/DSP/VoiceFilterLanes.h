#pragma once

#include "DSP/VoiceFilter.h"

namespace myr
{
// Voices whose filters run side by side: two registers of four lanes (two chains that overlap), or one of eight.
inline constexpr int kFilterGroup = 8;

// A run of samples for up to eight voice filters side by side, interleaved: sample j of voice k sits at
// [j * kFilterGroup + k]. The coefficients are each filter's own, from VoiceFilter::coefficients.
struct FilterLaneRun
{
    const float* x = nullptr;
    const float* g1 = nullptr;
    const float* h1 = nullptr;
    const float* g2 = nullptr;
    const float* h2 = nullptr;
    float* y = nullptr;
    bool steady = false; // the coefficients hold one row for the whole run
};

// Runs filters[0..count) (count 1..8, all set up alike) one per lane with exactly VoiceFilter::process's
// arithmetic in each lane. A voice filter is one long chain of dependent steps per sample; four voices in one
// register make four chains cost about one, and two registers keep the processor busy while each waits.
// laneWidth is voiceLaneWidth()'s: four lanes take eight voices in two registers, eight lanes in one.
void processFilterLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples,
                         int laneWidth) noexcept;

// The same at each width.
namespace lanes4
{
void processFilterRun (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept;
}
namespace lanes8
{
void processFilterRun (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept;

// The filtered voices into the output, eight samples at a time (AVX2 only): y holds the filter lanes' interleaved
// output of voices [0, count), each sample's value times gains[j] (or gain when gains is null) times the voice's
// level amps[k][j * ampSteps[k]], added to out0 and out1 (when not null) in voice order. Returns how many samples it
// took (a multiple of eight).
int sumFilteredVoices (const float* y, const float* const* amps, const int* ampSteps, int count, const float* gains,
                       float gain, float* out0, float* out1, int numSamples) noexcept;
} // namespace lanes8
} // namespace myr
