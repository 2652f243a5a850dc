/*
 * Read-only pointers to the atomic values the engine samples each block. Every pointer is null
 * until filled, and Synth loads through them without a null check, so filling must come before the
 * first block.
 */
#pragma once

#include <atomic>

namespace myr
{
// Pointers to the values the note handling, the arpeggiator and the LFOs read, filled once from the
// parameter table.
struct PerformanceParams
{
    // Truncated to int: 0 is poly, 1 is unison, anything else is mono.
    const std::atomic<float>* voiceMode = nullptr;
    // Becomes glide seconds as (value / 10) squared times 1.5, so 10 gives 1.5 s and 5 gives 0.375
    // s.
    const std::atomic<float>* glide = nullptr;
    // The on/off values here and below count as on from 0.5 up.
    const std::atomic<float>* arpOn = nullptr;
    const std::atomic<float>* arpMode = nullptr;
    const std::atomic<float>* arpRate = nullptr;
    const std::atomic<float>* arpSync = nullptr;
    const std::atomic<float>* arpDivision = nullptr;
    const std::atomic<float>* arpOctaves = nullptr;
    const std::atomic<float>* arpSwing = nullptr;
    const std::atomic<float>* arpGate = nullptr;
    const std::atomic<float>* bpm = nullptr;
    const std::atomic<float>* lfo1Rate = nullptr;
    const std::atomic<float>* lfo1Shape = nullptr;
    const std::atomic<float>* lfo1Amount = nullptr;
    const std::atomic<float>* lfo1Division = nullptr;
    const std::atomic<float>* lfo2Rate = nullptr;
    const std::atomic<float>* lfo2Shape = nullptr;
    const std::atomic<float>* lfo2Amount = nullptr;
    const std::atomic<float>* lfo2Division = nullptr;
    const std::atomic<float>* modSync = nullptr;
    const std::atomic<float>* modWheel = nullptr;
    const std::atomic<float>* modOn = nullptr;
    const std::atomic<float>* lfo1ModWheelLink = nullptr;
    const std::atomic<float>* lfo2ModWheelLink = nullptr;
};
} // namespace myr
