#include "DSP/OscillatorLanes.h"

#include "DSP/LaneWidth.h"
#include "DSP/SineRun.h"
#include "DSP/Voice.h"

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

#if MYR_VECTOR_LANES
namespace myr
{
namespace lanes4
{
// Two 48-bit noise generator seeds side by side in one register (the step's 64-bit products are exact mod 2^64).
using SeedGroup = unsigned long long __attribute__ ((vector_size (16)));
constexpr int kSeedsPerGroup = 2;

// seed * 0x5deece66d + 11 mod 2^48 in both lanes. With SSE2 through three 32 x 32-bit products (the high half
// of the seed and of the multiplier only reach bits 32 and up); GCC's generic 64-bit lane product is a long
// chain of shifts and adds.
forcedinline SeedGroup stepSeeds (SeedGroup s) noexcept
{
 #if defined(__SSE2__)
    const __m128i seed = (__m128i) s;
    const __m128i lowFactor = _mm_set1_epi64x (0xdeece66dLL), highFactor = _mm_set1_epi64x (5);
    const __m128i cross =
        _mm_add_epi64 (_mm_mul_epu32 (_mm_srli_epi64 (seed, 32), lowFactor), _mm_mul_epu32 (seed, highFactor));
    const __m128i product = _mm_add_epi64 (_mm_mul_epu32 (seed, lowFactor), _mm_slli_epi64 (cross, 32));
    return (SeedGroup) _mm_and_si128 (_mm_add_epi64 (product, _mm_set1_epi64x (11)),
                                      _mm_set1_epi64x (0xffffffffffffLL));
 #else
    return (s * 0x5deece66dULL + 11ULL) & 0xffffffffffffULL;
 #endif
}

// Bits 16-47 of the four seeds, in lane order.
forcedinline UIntLanes seedBits (const SeedGroup* groups) noexcept
{
    return __builtin_shufflevector ((UIntLanes) (groups[0] >> 16ULL), (UIntLanes) (groups[1] >> 16ULL), 0, 2, 4, 6);
}

 #include "DSP/OscillatorLanesBody.h"
} // namespace lanes4

void renderOscillatorLanes (const OscillatorLaneRun* runs, int numRuns, int laneWidth,
                            const VoiceBlockSettings& settings, const VoiceParams& params, int numSamples) noexcept
{
 #if MYR_WIDE_LANES
    if (laneWidth == 8)
        return lanes8::renderOscillatorRuns (runs, numRuns, settings, params, numSamples);
 #endif
    juce::ignoreUnused (laneWidth);
    lanes4::renderOscillatorRuns (runs, numRuns, settings, params, numSamples);
}
} // namespace myr
#endif
