#pragma once

#include "DSP/PatchPoints.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace myr
{
// Source names by index, and each destination's first (canonical) name.
extern const char* const patchSourceNames[numPatchSources];
extern const char* const patchTargetNames[numPatchTargets];

// Exact, case-sensitive lookups; on a match they fill index and return true, otherwise index is left alone.
bool patchSourceIndex (const juce::String& name, int& index);
bool patchTargetIndex (const juce::String& name, int& index);

// Cable operations on a mask; unrecognised names change nothing.
bool connectPatch (std::atomic<int64_t>& mask, const juce::String& source, const juce::String& target);
bool disconnectPatch (std::atomic<int64_t>& mask, const juce::String& source, const juce::String& target);

struct PatchCable
{
    juce::String source, target;
};
// Every cable of the mask, sources in index order and targets in index order within each; bits 60..63 ignored.
juce::Array<PatchCable> listPatches (int64_t mask);
} // namespace myr
