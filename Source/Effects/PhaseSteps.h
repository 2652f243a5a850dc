#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace myr
{
// Where a phase that moves by float additions (phase = phase + increment, one a sample) stands after many
// samples, without making every addition, and with the same float at the end.
//
// Why it is exact: between 2^(e-1) and 2^e the floats are the multiples of u = 2^(e-24), so phase + increment
// (increment = q u) rounds to phase + n u, n the integer nearest q, whatever the phase (unless q is halfway
// between two integers: then the even neighbour wins and that depends on the phase, so those steps are taken
// one by one). While the sums stay below 2^e, k additions therefore give phase + k n u exactly; the step that
// crosses into the next binade, and every step below the smallest normal float, is an ordinary addition.
struct PhaseSteps
{
    int steps = 0;        // additions made
    bool reached = false; // the last of them reached the limit
};

// Adds increment to phase up to maxSteps times, stopping after the first sum that reaches limit (beyond it, or
// also at it when atLimitCounts): what the loop `phase += increment; if (reached) break;` does, for
// a phase and an increment that are not negative.
inline PhaseSteps addSteps (float& phase, float increment, int maxSteps, float limit, bool atLimitCounts) noexcept
{
    const auto reaches = [limit, atLimitCounts] (float p) { return atLimitCounts ? p >= limit : p > limit; };
    PhaseSteps result;
    while (result.steps < maxSteps)
    {
        if (phase >= std::numeric_limits<float>::min() && increment >= 0.0f && std::isfinite (phase)
            && std::isfinite (increment))
        {
            // The step u of the phase's binade, from its exponent bits: phase in [2^(b-127), 2^(b-126)) has
            // u = 2^(b-150), a double with biased exponent b - 150 + 1023. (Bits rather than frexp and ldexp,
            // which cost more than the steps they save in a short block; the builtin as in PositiveZero.h.)
            const auto biased = (std::uint64_t) (__builtin_bit_cast(std::uint32_t, phase) >> 23);
            const double unit = __builtin_bit_cast(double, (biased - 150 + 1023) << 52);
            const double q = (double) increment / unit; // exact: a power of two apart
            const double n = std::nearbyint (q);
            if (std::abs (q - n) != 0.5)
            {
                // Steps whose sums stay below 2^exponent and short of the limit: estimated by division, then
                // checked exactly (every value here is a whole number of units below 2^53).
                const double start = (double) phase / unit;
                constexpr double top = 16777216.0; // the binade's end, 2^24 steps up
                double k = (double) (maxSteps - result.steps);
                if (n > 0.0)
                    k = std::min (
                        { k, std::floor ((top - 1.0 - start) / n), std::floor (((double) limit / unit - start) / n) });
                else if (reaches (phase))
                    k = 0.0; // an increment too small to move it: the next addition stops at once
                const auto fits = [&] (double steps)
                {
                    const double end = start + steps * n;
                    return end <= top - 1.0 && ! reaches ((float) (end * unit));
                };
                while (k >= 1.0 && ! fits (k))
                    k -= 1.0;
                if (k >= 1.0)
                {
                    phase = (float) ((start + k * n) * unit);
                    result.steps += (int) k;
                    continue;
                }
            }
        }
        phase += increment;
        ++result.steps;
        if (reaches (phase))
        {
            result.reached = true;
            break;
        }
    }
    return result;
}
} // namespace myr
