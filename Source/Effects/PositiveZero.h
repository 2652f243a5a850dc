#pragma once

#include <cstdint>

namespace myr
{
// Whether every value is +0.0 bit for bit (a -0.0 or anything else says no): the state of a part of the chain
// that, fed +0.0, gives out +0.0 and stays as it is.
// (The builtin rather than std::bit_cast: the WebAssembly toolchain's library does not have it yet.)
inline bool allPositiveZero (const float* values, int numValues) noexcept
{
    std::uint32_t bits = 0;
    for (int i = 0; i < numValues; ++i)
        bits |= __builtin_bit_cast(std::uint32_t, values[i]);
    return bits == 0;
}
} // namespace myr
