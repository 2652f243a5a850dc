#pragma once

#include <cstdint>

namespace myr
{
// The patch bay as a voice sees it: twelve sources, five destinations, one mask bit per cable. The names and
// the cable operations live with the engine (Engine/PatchBay.h).
inline constexpr int numPatchSources = 12;
inline constexpr int numPatchTargets = 5;

constexpr int patchBit (int source, int target) noexcept
{
    return source * numPatchTargets + target;
}

// Whether a cable leaves the source (to any destination).
constexpr bool readsSource (uint64_t mask, int source) noexcept
{
    const uint64_t everyTarget = ((uint64_t) 1 << numPatchTargets) - 1;
    return ((mask >> patchBit (source, 0)) & everyTarget) != 0;
}
} // namespace myr
