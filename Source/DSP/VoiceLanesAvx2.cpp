// The voices' lanes eight wide, for processors with AVX2 (voiceLaneWidth() chooses them at run time): the same text
// as the four-wide lanes, compiled for the wider registers between MYR_BEGIN_AVX2 and MYR_END_AVX2 (Processor.h).

#include "DSP/Simd/FloatLanes.h"

#if MYR_WIDE_LANES
 #include "DSP/OscillatorLanes.h"
 #include "DSP/SineRun.h"
 #include "DSP/Voice.h"
 #include "DSP/VoiceFilterLanes.h"

 #include <cmath>

MYR_BEGIN_AVX2
namespace myr::lanes8
{
 #include "DSP/Simd/FloatLanes8.h"
 #include "DSP/Simd/SineLanes8.h"

 #include "DSP/OscillatorLanesBody.h"
 #include "DSP/VoiceFilterLanesBody.h"

int quarterTurnRunWide (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    int i = 0;
    for (; i + kLanes <= numValues; i += kLanes)
        if (! quarterTurnsOfEight (phases + i, out + i, quarterTurns))
            break;
    return i;
}

void expInPlaceWide (float* values, int numValues) noexcept
{
    for (int i = 0; i < numValues; i += kLanes)
        storeLanes (values + i,
                    inDoublePrecision (loadLanes (values + i), [] (DoubleHalf d) { return expOfFloatInRange (d); }));
}
} // namespace myr::lanes8
MYR_END_AVX2
#endif
