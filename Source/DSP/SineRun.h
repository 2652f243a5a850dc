#pragma once

namespace myr
{
// out[i] = maths::sin (phases[i]) for a run of phases (LFOs, the chorus, the sine oscillators), the same floats
// bit for bit, four at a time where the processor has SSE2.
void sineRun (const float* phases, float* out, int numValues) noexcept;
// The same for maths::cos.
void cosineRun (const float* phases, float* out, int numValues) noexcept;
} // namespace myr
