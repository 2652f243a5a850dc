/*
 * Picks the eight-wide filter lanes when they were built and asked for, otherwise the four-wide
 * ones.
 */
#include "DSP/VoiceFilterLanes.h"

#include "DSP/Simd/FloatLanes.h"

namespace myr
{
namespace lanes4
{
#include "DSP/VoiceFilterLanesBody.h"
} // namespace lanes4

void processFilterLanes (VoiceFilter* const* filters, int count, const FilterLaneRun& run, int numSamples,
                         int laneWidth) noexcept
{
#if MYR_WIDE_LANES
    if (laneWidth == 8)
        return lanes8::processFilterRun (filters, count, run, numSamples);
#endif
    // Without the wide build, a request for eight lanes also falls to the four-wide path.
    juce::ignoreUnused (laneWidth);
    lanes4::processFilterRun (filters, count, run, numSamples);
}
} // namespace myr
