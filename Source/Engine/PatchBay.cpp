/*
 * Names the patch bay's cable ends and turns a source and target name pair into one bit of a
 * shared 64-bit mask. Connect and disconnect set or clear that bit atomically, and listPatches
 * reads the mask back as name pairs. Names match exactly; target lookup also accepts aliases, but
 * listing reports each target's first name.
 */
#include "Engine/PatchBay.h"

namespace myr
{
const char* const patchSourceNames[numPatchSources] = { "LFO1_OUT", "LFO2_OUT", "ENV_OUT", "EG_OUT", "OSC1", "OSC2",
                                                        "SUB",      "NOISE",    "GATE",    "TRIG",   "VEL",  "KYBD" };
const char* const patchTargetNames[numPatchTargets] = { "PITCH1", "PITCH2", "MOD3", "MOD4", "MIX_IN" };

bool patchSourceIndex (const juce::String& name, int& index)
{
    for (int i = 0; i < numPatchSources; ++i)
    {
        if (name == patchSourceNames[i])
        {
            index = i;
            return true;
        }
    }
    return false;
}

bool patchTargetIndex (const juce::String& name, int& index)
{
    struct Alias
    {
        const char* name;
        int target;
    };
    // LPF_IN and HPF_IN reach the same target as MOD3, and VCA_IN the same as MOD4, so connecting
    // ENV_OUT to LPF_IN lists back as ENV_OUT to MOD3.
    static constexpr Alias aliases[] = { { "PITCH1", 0 }, { "PITCH2", 1 }, { "MOD3", 2 },   { "LPF_IN", 2 },
                                         { "HPF_IN", 2 }, { "MOD4", 3 },   { "VCA_IN", 3 }, { "MIX_IN", 4 } };
    for (const auto& a : aliases)
    {
        if (name == a.name)
        {
            index = a.target;
            return true;
        }
    }
    return false;
}

namespace
{
bool cableBit (const juce::String& source, const juce::String& target, int64_t& bit)
{
    int s = 0, t = 0;
    // Both names must resolve; otherwise bit is left untouched and the caller changes nothing.
    if (! patchSourceIndex (source, s) || ! patchTargetIndex (target, t))
        return false;
    bit = int64_t (1) << patchBit (s, t);
    return true;
}
} // namespace

bool connectPatch (std::atomic<int64_t>& mask, const juce::String& source, const juce::String& target)
{
    int64_t bit = 0;
    if (! cableBit (source, target, bit))
        return false;
    // An atomic read-modify-write, so cables changed at once from other threads are not lost;
    // connecting an existing cable leaves the mask as it was.
    mask.fetch_or (bit);
    return true;
}

bool disconnectPatch (std::atomic<int64_t>& mask, const juce::String& source, const juce::String& target)
{
    int64_t bit = 0;
    if (! cableBit (source, target, bit))
        return false;
    mask.fetch_and (~bit);
    return true;
}

juce::Array<PatchCable> listPatches (int64_t mask)
{
    juce::Array<PatchCable> cables;
    for (int s = 0; s < numPatchSources; ++s)
        for (int t = 0; t < numPatchTargets; ++t)
            if ((mask >> patchBit (s, t)) & 1)
                cables.add ({ patchSourceNames[s], patchTargetNames[t] });
    return cables;
}
} // namespace myr
