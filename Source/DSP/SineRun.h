#pragma once

namespace myr
{
// out[i] = std::sin (phases[i]) for a run of LFO phases, the same floats the C library gives. With the GNU C
// library on a processor with AVX2 and FMA (where the library takes its own FMA form), four phases at a time by the
// library's own steps; elsewhere one call per phase.
void sineRun (const float* phases, float* out, int numValues) noexcept;
// The same for std::cos.
void cosineRun (const float* phases, float* out, int numValues) noexcept;
} // namespace myr
