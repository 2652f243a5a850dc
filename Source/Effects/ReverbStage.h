#pragma once

#include "Effects/EffectsCommon.h"
#include "Effects/MasterEffectsParams.h"

namespace myr
{
// The reverb's block settings: the framework reverb's parameters and the stage around it.
struct ReverbSettings
{
    static constexpr float maxPreDelayMs = 200.0f;

    bool on = false;
    juce::Reverb::Parameters reverb;
    float preDelaySeconds = 0.0f;
    float mix = 0.0f;
    float lowCut = 20.0f;
    float highCut = 20000.0f;

    // The framework's comb feedback is 0.7 + 0.28 * roomSize; pick the room size whose feedback
    // makes a 29.7 ms loop fall by 60 dB in the decay time.
    static float roomSizeForDecay (float decaySeconds) noexcept;

    static ReverbSettings read (const MasterEffectsParams& p) noexcept;
};
} // namespace myr
