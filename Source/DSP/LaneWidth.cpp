#include "DSP/LaneWidth.h"

#include "DSP/FloatLanes.h"

#include <algorithm>
#include <atomic>

namespace myr
{
namespace
{
int processorLaneWidth() noexcept
{
#if MYR_VECTOR_LANES && defined(__x86_64__)
    // The run-time check also asks the operating system whether it saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") ? 8 : 4;
#else
    return 4;
#endif
}

// Worked out when the library loads, so the audio thread only reads it.
const int processorWidth = processorLaneWidth();
std::atomic<int> widthLimit { 8 };
} // namespace

int voiceLaneWidth() noexcept
{
    return std::min (processorWidth, widthLimit.load (std::memory_order_relaxed));
}

void limitVoiceLaneWidth (int maxWidth) noexcept
{
    widthLimit.store (maxWidth >= 8 ? 8 : 4, std::memory_order_relaxed);
}
} // namespace myr
