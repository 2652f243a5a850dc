#pragma once

namespace myr
{
// How many voices share one register in the voices' lanes: 8 where the processor has AVX2 (x86-64 builds with GCC
// or Clang), otherwise 4 (the reverb's combs follow the same choice). Each lane does the same operations at either
// width, so the samples are the same.
int voiceLaneWidth() noexcept;

// Keeps the lanes at most this wide (4 or 8), for comparing the two widths in tests and measurements; the
// processor's own limit still holds. Call it while no block is rendering.
void limitVoiceLaneWidth (int maxWidth) noexcept;

// The limit for as long as it lives; the full width again after it.
struct ScopedVoiceLaneWidth
{
    explicit ScopedVoiceLaneWidth (int maxWidth) noexcept { limitVoiceLaneWidth (maxWidth); }
    ~ScopedVoiceLaneWidth() { limitVoiceLaneWidth (8); }
    ScopedVoiceLaneWidth (const ScopedVoiceLaneWidth&) = delete;
    ScopedVoiceLaneWidth& operator= (const ScopedVoiceLaneWidth&) = delete;
};
} // namespace myr
