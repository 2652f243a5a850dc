#pragma once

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
} // namespace myr
