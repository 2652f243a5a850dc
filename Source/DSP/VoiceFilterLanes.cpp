#include "DSP/VoiceFilterLanes.h"

#include "DSP/FloatLanes.h"

namespace myr
{
namespace
{
// The state of one section in each lane.
struct SectionLanes
{
    FloatLanes s1, s2, r2;

    // One sample of FilterSection::processSample, lane by lane, in the same order of operations.
    void step (FloatLanes x, FloatLanes g, FloatLanes h, FloatLanes& hp, FloatLanes& bp, FloatLanes& lp) noexcept
    {
        hp = h * (x - s1 * (g + r2) - s2);
        bp = hp * g + s1;
        s1 = hp * g + bp;
        lp = bp * g + s2;
        s2 = bp * g + lp;
    }
};

// Unused lanes hold zeros, so they stay at zero and cost nothing but their share of the register.
SectionLanes gatherSections (VoiceFilter* const* filters, int count, FilterSection VoiceFilter::*section) noexcept
{
    SectionLanes lanes { broadcastLanes (0.0f), broadcastLanes (0.0f), broadcastLanes (0.0f) };
    for (int k = 0; k < count; ++k)
    {
        const auto& s = filters[k]->*section;
        lanes.s1[k] = s.getS1();
        lanes.s2[k] = s.getS2();
        lanes.r2[k] = s.getR2();
    }
    return lanes;
}

void scatterSections (const SectionLanes& lanes, VoiceFilter* const* filters, int count,
                      FilterSection VoiceFilter::*section) noexcept
{
    for (int k = 0; k < count; ++k)
        (filters[k]->*section).setState (lanes.s1[k], lanes.s2[k]);
}

void processLowpassLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    auto first = gatherSections (filters, count, &VoiceFilter::lowpassStage1);
    auto second = gatherSections (filters, count, &VoiceFilter::lowpassStage2);
    FloatLanes hp, bp, lp;
    for (int j = 0; j < numSamples; ++j)
    {
        const int at = j * kLanes;
        first.step (loadLanes (run.x + at), loadLanes (run.g1 + at), loadLanes (run.h1 + at), hp, bp, lp);
        // The clipper takes one exponential per lane: out of line, but four independent calls overlap.
        FloatLanes clipped = broadcastLanes (0.0f);
        for (int k = 0; k < count; ++k)
            clipped[k] = clipBetweenHalves (lp[k]);
        second.step (clipped, loadLanes (run.g2 + at), loadLanes (run.h2 + at), hp, bp, lp);
        storeLanes (run.y + at, lp);
    }
    scatterSections (first, filters, count, &VoiceFilter::lowpassStage1);
    scatterSections (second, filters, count, &VoiceFilter::lowpassStage2);
}

template <FilterSection::Type output>
void processModeLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    auto section = gatherSections (filters, count, &VoiceFilter::modeFilter);
    const FloatLanes gain = broadcastLanes (filters[0]->getBandpassGain());
    FloatLanes hp, bp, lp;
    for (int j = 0; j < numSamples; ++j)
    {
        const int at = j * kLanes;
        section.step (loadLanes (run.x + at), loadLanes (run.g1 + at), loadLanes (run.h1 + at), hp, bp, lp);
        const FloatLanes y = output == FilterSection::Type::bandpass   ? bp
                             : output == FilterSection::Type::highpass ? hp
                                                                       : lp;
        storeLanes (run.y + at, y * gain);
    }
    scatterSections (section, filters, count, &VoiceFilter::modeFilter);
}
} // namespace

void processFilterLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples) noexcept
{
    using Type = FilterSection::Type;
    if (filters[0]->getMode() == 0)
        processLowpassLanes (filters, count, run, numSamples);
    else if (filters[0]->modeFilter.getType() == Type::bandpass)
        processModeLanes<Type::bandpass> (filters, count, run, numSamples);
    else if (filters[0]->modeFilter.getType() == Type::highpass)
        processModeLanes<Type::highpass> (filters, count, run, numSamples);
    else
        processModeLanes<Type::lowpass> (filters, count, run, numSamples);
}
} // namespace myr
