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

 #include "DSP/OscillatorLanesBody.h"
 #include "DSP/SineKernel.h"
 #include "DSP/VoiceSumKernel.h"
 #include "DSP/VoiceFilterLanesBody.h"

int sumFilteredVoices (const float* y, const float* const* amps, const int* ampSteps, int count, const float* gains,
                       float gain, float* out0, float* out1, int numSamples) noexcept
{
    int first = 0;
    for (; first + kLanes <= numSamples; first += kLanes)
    {
        // Eight samples' rows of eight voices, turned into each voice's row of eight samples: each four-by-four
        // quarter transposed in place, then the quarters' halves joined.
        FloatLanes r[kLanes];
        for (int j = 0; j < kLanes; ++j)
            r[j] = loadLanes (y + (first + j) * kFilterGroup);
        transposeQuads (r[0], r[1], r[2], r[3]);
        transposeQuads (r[4], r[5], r[6], r[7]);
        FloatLanes rows[kLanes];
        for (int k = 0; k < 4; ++k)
        {
            rows[k] = joinHalves (lowHalf (r[k]), lowHalf (r[k + 4]));
            rows[k + 4] = joinHalves (highHalf (r[k]), highHalf (r[k + 4]));
        }
        addVoiceRows (rows, count, amps, ampSteps, gains != nullptr ? loadLanes (gains + first) : splatLanes (gain),
                      out0, out1, first);
    }
    return first;
}

int quarterTurnRunWide (const float* phases, float* out, int numValues, int quarterTurns) noexcept
{
    return quarterTurnsInLanes (phases, out, numValues, quarterTurns);
}

void expInPlaceWide (float* values, int numValues) noexcept
{
    for (int i = 0; i < numValues; i += kLanes)
        storeLanes (values + i,
                    inDoublePrecision (loadLanes (values + i), [] (auto d) { return expOfFloatInRange (d); }));
}
} // namespace myr::lanes8
MYR_END_AVX2
#endif
