#pragma once

#include "DSP/Simd/Processor.h"

namespace myr
{
// out[i] = maths::sin (phases[i]) for a run of phases (LFOs, the chorus, the sine oscillators), the same floats
// bit for bit, in lanes where the compiler has vector types.
void sineRun (const float* phases, float* out, int numValues) noexcept;
// The same for maths::cos.
void cosineRun (const float* phases, float* out, int numValues) noexcept;

#if MYR_WIDE_LANES
namespace lanes8
{
// sin (x + quarterTurns * pi / 2) of phases eight at a time (VoiceLanesAvx2.cpp, AVX2 only); returns how many it
// wrote, a multiple of eight.
int quarterTurnRunWide (const float* phases, float* out, int numValues, int quarterTurns) noexcept;
} // namespace lanes8
#endif
} // namespace myr
