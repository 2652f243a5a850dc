#pragma once

#include "Effects/LinearDelayLine.h"

namespace myr
{
// len samples of a stereo line that is read before it is written, as processDelaySample and processFlangerSample
// step it one at a time: each sample pops the tap (at delays[i] when delays is given, otherwise at the delay already
// set), moves the read on, pushes x + tap * feedback and gives x * (1 - mix) + tap * mix in place of x. Where a
// stretch of samples reads no cell the same stretch writes (the tap lies at least that far back) and no position
// wraps, the stretch runs four samples at a time, with the same operations in the same order for each sample.
void runFeedbackLine (LinearDelayLine::StereoCursor& line, float* left, float* right, int len, const float* delays,
                      float feedback, float mix) noexcept;
} // namespace myr
