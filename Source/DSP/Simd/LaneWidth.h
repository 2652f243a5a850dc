#pragma once

#include "DSP/Simd/Processor.h"

#include <algorithm>
#include <atomic>

namespace myr
{
namespace lane_width_detail
{
// The one run-time check of the processor's instructions; it also asks the operating system whether it saves the
// wide registers.
inline int processorLaneWidth() noexcept
{
#if MYR_WIDE_LANES
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") ? 8 : 4;
#else
    return 4;
#endif
}

// Worked out when the program loads, so the audio thread only reads it.
inline const int processorWidth = processorLaneWidth();
inline std::atomic<int> widthLimit { 8 };
} // namespace lane_width_detail

// How many voices share one register in the voices' lanes: 8 where the processor has AVX2 (x86-64 builds with GCC
// or Clang), otherwise 4 (the reverb's combs follow the same choice). Each lane does the same operations at either
// width, so the samples are the same.
inline int voiceLaneWidth() noexcept
{
    return std::min (lane_width_detail::processorWidth, lane_width_detail::widthLimit.load (std::memory_order_relaxed));
}

// Keeps the lanes at most this wide (4 or 8), for comparing the two widths in tests and measurements; the
// processor's own limit still holds. Call it while no block is rendering.
inline void limitVoiceLaneWidth (int maxWidth) noexcept
{
    lane_width_detail::widthLimit.store (maxWidth >= 8 ? 8 : 4, std::memory_order_relaxed);
}

// The limit for as long as it lives; the full width again after it.
struct ScopedVoiceLaneWidth
{
    explicit ScopedVoiceLaneWidth (int maxWidth) noexcept { limitVoiceLaneWidth (maxWidth); }
    ~ScopedVoiceLaneWidth() { limitVoiceLaneWidth (8); }
    ScopedVoiceLaneWidth (const ScopedVoiceLaneWidth&) = delete;
    ScopedVoiceLaneWidth& operator= (const ScopedVoiceLaneWidth&) = delete;
};
} // namespace myr
