#pragma once

#include "DSP/PatchPoints.h"

#include <cstdint>

namespace myr
{
// The patch-bay cables into one voice, decoded once per render call: for each destination, the set of
// connected sources (bit s = source s).
struct VoicePatchInputs
{
    enum Destination
    {
        pitch1 = 0,
        pitch2,
        cutoff,
        amplifier,
        mix
    };

    uint32_t sources[numPatchTargets] {};
    bool any[numPatchTargets] {};
    bool anyCable = false;

    static VoicePatchInputs decode (uint64_t mask) noexcept
    {
        VoicePatchInputs in;
        if (mask == 0)
            return in;
        for (int t = 0; t < numPatchTargets; ++t)
        {
            for (int s = 0; s < numPatchSources; ++s)
                if ((mask >> patchBit (s, t)) & 1u)
                    in.sources[t] |= 1u << s;
            in.any[t] = in.sources[t] != 0;
            in.anyCable = in.anyCable || in.any[t];
        }
        return in;
    }

    // The sum, in source order, of the connected sources' values.
    float sum (int destination, const float* values) const noexcept
    {
        float u = 0.0f;
        const uint32_t bits = sources[destination];
        for (int s = 0; s < numPatchSources; ++s)
            if ((bits >> s) & 1u)
                u += values[s];
        return u;
    }
};
} // namespace myr
