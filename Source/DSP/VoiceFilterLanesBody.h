// The voice filters' lanes, for one width of lanes: included inside a namespace that has defined the lane types
// and operations (FloatLanes.h's, or eight-wide ones) and ExpKernel.h's expDoubleInRange, so that both widths share
// one text. No include guard: each width includes it once in its own namespace.

namespace
{
// The section, the clipper and the topology, as one voice's filter runs them.
#include "DSP/FilterKernels.h"

using SectionLanes = SectionState<FloatLanes>;

// Unused lanes hold zeros, so they stay at zero and cost nothing but their share of the register.
void gatherSections (SectionLanes* lanes, VoiceFilter* const* filters, int count,
                     FilterSection VoiceFilter::*section) noexcept
{
    for (int half = 0; half * kLanes < count; ++half)
        lanes[half] = { broadcastLanes (0.0f), broadcastLanes (0.0f), broadcastLanes (0.0f) };
    for (int k = 0; k < count; ++k)
    {
        const auto& s = filters[k]->*section;
        auto& lane = lanes[k / kLanes];
        lane.s1[k % kLanes] = s.getS1();
        lane.s2[k % kLanes] = s.getS2();
        lane.r2[k % kLanes] = s.getR2();
    }
}

void scatterSections (const SectionLanes* lanes, VoiceFilter* const* filters, int count,
                      FilterSection VoiceFilter::*section) noexcept
{
    for (int k = 0; k < count; ++k)
        (filters[k]->*section).setState (lanes[k / kLanes].s1[k % kLanes], lanes[k / kLanes].s2[k % kLanes]);
}

// How many samples the low-pass's first half and clipper run ahead of its second half. Each half's state is a chain
// from sample to sample, and the clipper's double-precision exponential and division stand between them: with the
// first half that far ahead, every sample's clipper has finished long before the second half needs it, and the two
// halves' chains run side by side instead of one waiting on the other through the clipper.
constexpr int kFirstHalfLead = 8;

// The low-pass: first half, clipper, second half, each lane-sample in the same order of work as the voice's (the
// first half of sample j + kFirstHalfLead is worked out beside the second half of sample j; each half still takes
// its samples in order).
template <bool steady, int halves>
void processLowpassLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    // (An int template bound on an array trips GCC 12's -Wsign-conversion once the SSE headers are in.)
    SectionLanes first[(size_t) halves], second[(size_t) halves];
    gatherSections (first, filters, count, &VoiceFilter::lowpassStage1);
    gatherSections (second, filters, count, &VoiceFilter::lowpassStage2);
    // The clipped first halves on their way to the second, sample j at j % kFirstHalfLead.
    FloatLanes clipped[kFirstHalfLead][(size_t) halves];
    const auto firstHalf = [&] (int j)
    {
        for (int half = 0; half < halves; ++half)
        {
            const int at = j * kFilterGroup + half * kLanes;
            const int row = steady ? half * kLanes : at;
            clipped[j % kFirstHalfLead][half] = lowpassFirstHalf (first[half], loadLanes (run.x + at),
                                                                  loadLanes (run.g1 + row), loadLanes (run.h1 + row));
        }
    };
    const auto secondHalf = [&] (int j)
    {
        for (int half = 0; half < halves; ++half)
        {
            const int at = j * kFilterGroup + half * kLanes;
            const int row = steady ? half * kLanes : at;
            storeLanes (run.y + at, lowpassSecondHalf (second[half], clipped[j % kFirstHalfLead][half],
                                                       loadLanes (run.g2 + row), loadLanes (run.h2 + row)));
        }
    };
    int j = 0;
    for (; j < std::min (kFirstHalfLead, numSamples); ++j)
        firstHalf (j);
    for (; j < numSamples; ++j)
    {
        secondHalf (j - kFirstHalfLead); // before its clipped value's place is taken
        firstHalf (j);
    }
    for (int i = std::max (0, numSamples - kFirstHalfLead); i < numSamples; ++i)
        secondHalf (i);
    scatterSections (first, filters, count, &VoiceFilter::lowpassStage1);
    scatterSections (second, filters, count, &VoiceFilter::lowpassStage2);
}

template <FilterSection::Type output, bool steady, int halves>
void processModeLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    SectionLanes section[(size_t) halves];
    gatherSections (section, filters, count, &VoiceFilter::modeFilter);
    const FloatLanes gain = broadcastLanes (filters[0]->getBandpassGain());
    for (int j = 0; j < numSamples; ++j)
        for (int half = 0; half < halves; ++half)
        {
            const int at = j * kFilterGroup + half * kLanes;
            const int row = steady ? half * kLanes : at;
            storeLanes (run.y + at, modeSample (section[half], output, loadLanes (run.x + at), loadLanes (run.g1 + row),
                                                loadLanes (run.h1 + row), gain));
        }
    scatterSections (section, filters, count, &VoiceFilter::modeFilter);
}

template <bool steady, int halves>
void processFilterLanesWith (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    using Type = FilterSection::Type;
    if (filters[0]->getMode() == 0)
        processLowpassLanes<steady, halves> (filters, count, run, numSamples);
    else if (filters[0]->modeFilter.getType() == Type::bandpass)
        processModeLanes<Type::bandpass, steady, halves> (filters, count, run, numSamples);
    else if (filters[0]->modeFilter.getType() == Type::highpass)
        processModeLanes<Type::highpass, steady, halves> (filters, count, run, numSamples);
    else
        processModeLanes<Type::lowpass, steady, halves> (filters, count, run, numSamples);
}

// As many voices as the lanes are wide need one register.
template <bool steady>
void processFilterLanesFor (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    if (count > kLanes)
        processFilterLanesWith<steady, 2> (filters, count, run, numSamples);
    else
        processFilterLanesWith<steady, 1> (filters, count, run, numSamples);
}
} // namespace

void processFilterRun (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    if (run.steady)
        processFilterLanesFor<true> (filters, count, run, numSamples);
    else
        processFilterLanesFor<false> (filters, count, run, numSamples);
}
