#pragma once

#include "DSP/VoiceFilter.h"

namespace myr
{
// A run of samples for up to four voice filters side by side, interleaved by lane: sample j of lane k sits
// at [j * kLanes + k]. The coefficients are each filter's own, from VoiceFilter::coefficients.
struct FilterLaneRun
{
    const float* x = nullptr;
    const float* g1 = nullptr;
    const float* h1 = nullptr;
    const float* g2 = nullptr;
    const float* h2 = nullptr;
    float* y = nullptr;
};

// Runs filters[0..count) (count 1..4, all set up alike) one per lane with exactly VoiceFilter::process's
// arithmetic in each lane. A voice filter is one long chain of dependent steps per sample; four voices in
// one register make four chains cost about one.
void processFilterLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept;
} // namespace myr
