#pragma once

#include "Effects/EffectsCommon.h"
#include "Effects/MasterEffectsParams.h"

namespace myr
{
// The feedback delay's block settings.
struct DelaySettings
{
    static constexpr double minSeconds = 0.001, maxSeconds = 1.99;

    bool on = false;
    float delaySamples = 0.0f;
    float feedback = 0.0f;
    float mix = 0.0f;

    // Free time in seconds, or the selected division at the bpm parameter when synced.
    static double timeSeconds (const MasterEffectsParams& p) noexcept;
    static DelaySettings read (const MasterEffectsParams& p, double sampleRate) noexcept;
};

// One sample through a channel's feedback line; the line's delay is already set for the block.
// Read before write, because what is written carries the echo just read.
// Sample is a float on a Cursor, or a StereoSample on a StereoCursor.
template <typename Line, typename Sample>
inline Sample processDelaySample (Line& line, Sample x, const DelaySettings& s) noexcept
{
    return feedbackLineSample (line, x, s.feedback, s.mix);
}
} // namespace myr
