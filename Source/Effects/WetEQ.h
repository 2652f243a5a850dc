#pragma once

#include "Effects/EffectsCommon.h"
#include "Effects/MasterEffectsParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace myr
{
// The four-band equaliser at the end of the chain: low shelf or steep high-pass, two peaks,
// high shelf or steep low-pass, all biquads in one cascade per channel.
class WetEQ
{
public:
    static constexpr int maxStages = 10;

    struct Settings
    {
        int lowIsHighPass = 0;
        float lowFreq = 120.0f, lowGain = 0.0f, lowQ = 0.707f;
        int lowStages = 1;
        float lowMidFreq = 400.0f, lowMidGain = 0.0f, lowMidQ = 0.9f;
        float hiMidFreq = 2500.0f, hiMidGain = 0.0f, hiMidQ = 0.9f;
        int highIsLowPass = 0;
        float highFreq = 8000.0f, highGain = 0.0f, highQ = 0.707f;
        int highStages = 1;
        bool enabled = true;
    };

    WetEQ() = default;

    // The settings the 17 equaliser parameters describe.
    static Settings settingsFrom (const MasterEffectsParams& params) noexcept;

    // Stores new settings once per block; rebuilds the cascade only when a filter-shaping value changed.
    void setSettings (const Settings& newSettings) noexcept;
    void update (const MasterEffectsParams& params) noexcept { setSettings (settingsFrom (params)); }

    void rebuildCoefficients() noexcept;
    void prepare (double newSampleRate) noexcept;

    // Runs channel 0 (and 1 when present) through the active filters while enabled.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    bool isEnabled() const noexcept { return current.enabled; }

    double sampleRate = 44100.0;
    Settings current;
    Settings builtSettings;
    bool built = false;
    // One coefficient set per stage, shared by both channels; one state per stage and channel.
    BiquadCoefficients coefficients[maxStages];
    BiquadState statesL[maxStages], statesR[maxStages];
    int activeStages = 0;

private:
    // The stages a block runs when some are left out, gathered (members, so that no block fills them first).
    BiquadCoefficients runCoefficients[maxStages];
    BiquadState runL[maxStages], runR[maxStages];
};
} // namespace myr
