/*
 * Compiles the shared oscillator-lanes body into the four-wide namespace and routes each call to
 * the four- or eight-wide renderer by lane width.
 */
#include "DSP/OscillatorLanes.h"

#include "DSP/Simd/LaneWidth.h"
#include "DSP/SineRun.h"
#include "DSP/Voice.h"

#include <cmath>

#if MYR_VECTOR_LANES
namespace myr
{
namespace lanes4
{
 #include "DSP/OscillatorLanesBody.h"
} // namespace lanes4

void renderOscillatorLanes (const OscillatorLaneRun* runs, int numRuns, int laneWidth,
                            const VoiceBlockSettings& settings, const VoiceParams& params, int numSamples) noexcept
{
 #if MYR_WIDE_LANES
    // Only builds with wide lanes honour a width of 8; otherwise every width takes the four-wide
    // path.
    if (laneWidth == 8)
        return lanes8::renderOscillatorRuns (runs, numRuns, settings, params, numSamples);
 #endif
    // Without wide lanes, laneWidth is otherwise never read.
    juce::ignoreUnused (laneWidth);
    lanes4::renderOscillatorRuns (runs, numRuns, settings, params, numSamples);
}
} // namespace myr
#endif
