#pragma once

#include "Effects/ChorusFlanger.h"
#include "Effects/Delay.h"
#include "Effects/Distortion.h"
#include "Effects/EffectsCommon.h"
#include "Effects/MasterEffectsParams.h"
#include "Effects/ReverbNetwork.h"
#include "Effects/ReverbStage.h"
#include "Effects/WetEQ.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace myr
{
// The stereo master chain after the voices, processed in place:
// distortion -> delay -> chorus -> flanger -> reverb -> equaliser.
class MasterEffects
{
public:
    MasterEffects();

    // Message thread, while the audio thread is outside process: sizes and clears every line and filter.
    void prepare (double newSampleRate, int maxBlockSize);

    // Channels 0 and 1 of the buffer (a mono buffer as one channel); further channels are left alone.
    // A block of +0.0 into a chain at rest (every effect that is on holds +0.0 and gives +0.0 for +0.0) is not
    // computed: the samples stay +0.0 and only what moves (line positions, LFO phases, smoothing) moves on,
    // exactly as processing the zeros would have moved it.
    void process (juce::AudioBuffer<float>& buffer, const MasterEffectsParams& params) noexcept;

    // For tests: off, every block is computed (to compare against), and how many blocks were not.
    bool skipSilentBlocks = true;
    juce::int64 silentBlocksSkipped = 0;
    // For tests: off, the block settings are worked out every block, as if every value had moved.
    bool holdSettings = true;

    double sampleRate = 44100.0;
    WetEQ eq;
    BiquadCoefficients toneCoefficients; // both channels' tone filters share them
    BiquadState toneFilters[2];
    FilterSection distFilters[2];
    float distLastInput[2] = { 0.0f, 0.0f };
    EffectDelayLine delayLines[2] = { EffectDelayLine (96000), EffectDelayLine (96000) };
    EffectDelayLine chorusLinesA[2] = { EffectDelayLine (4800), EffectDelayLine (4800) };
    EffectDelayLine chorusLinesB[2] = { EffectDelayLine (4800), EffectDelayLine (4800) };
    float chorusPhase = 0.0f;
    EffectDelayLine flangerLines[2] = { EffectDelayLine (2400), EffectDelayLine (2400) };
    float flangerPhase = 0.0f;
    ReverbNetwork reverb;
    EffectDelayLine preDelayLines[2] = { EffectDelayLine (48000), EffectDelayLine (48000) };
    BiquadCoefficients reverbLowCutCoefficients, reverbHighCutCoefficients;
    BiquadState reverbLowCut[2], reverbHighCut[2];
    juce::AudioBuffer<float> dryBuffer { 2, 0 };

private:
    // The settings a block works with, worked out from the parameter values held for it.
    struct BlockSettings
    {
        DistortionSettings dist;
        DistortionShaper shapers[2];
        DelaySettings delay;
        ModulationSettings mod;
        ReverbSettings reverb;
    };

    // Takes this block's parameter values into heldValues; true when one of them is not what the settings were
    // worked out from.
    bool takeParameters (const MasterEffectsParams& params) noexcept;
    // Works out the settings from the held values (for n channels) and passes them to the effects.
    void updateSettings (int n) noexcept;

    // The sample stage runs in chunks so that the modulated delays, which both channels share,
    // are computed once per sample into fixed scratch arrays.
    static constexpr int chunkSize = 64;
    static_assert (chunkSize <= maxDistortionChunk);

    void processSampleStage (juce::AudioBuffer<float>& buffer, int n, const BlockSettings& s) noexcept;
    // The LFOs' delays for a chunk; the chorus delays only when its taps are read.
    void computeModulation (int numSamples, const ModulationSettings& mod, bool chorusReads) noexcept;
    bool stereoLinesMoveTogether() const noexcept;
    // The delay, chorus and flanger over a chunk of both channels, on lines that move together.
    void processLinesStereo (float* left, float* right, int len, const DelaySettings& delay,
                             const ModulationSettings& mod, bool chorusReads) noexcept;
    void processReverbStage (juce::AudioBuffer<float>& buffer, const ReverbSettings& settings) noexcept;
    void setDelayTimes (int n, const DelaySettings& delay) noexcept;
    void setPreDelays (int n, const ReverbSettings& settings) noexcept;
    void fitDryBuffer (int n, int numSamples);

    // The chain at rest, and a silent block through it (see process).
    bool isAtRest (int n, bool stereoBuffer, const BlockSettings& s) const noexcept;
    void advanceAtRest (int n, int numSamples, const BlockSettings& s) noexcept;
    // After a computed block: which lines of the effects that ran may now hold something other than +0.0.
    void noteLineWrites (int n, int numSamples, bool silentInput, bool sampleStageRan, const DelaySettings& delay,
                         const ModulationSettings& mod, bool reverbOn) noexcept;

    float chorusDelayA[chunkSize] {}, chorusDelayB[chunkSize] {}, flangerDelay[chunkSize] {};

    // The same values always give the same settings, so they are worked out again only when a value moved (or
    // the channel count changed, or prepare ran); heldParams points at heldValues.
    std::atomic<float> heldValues[numEffectParams] {};
    std::uint32_t heldBits[numEffectParams] {};
    bool heldNaN = false;
    MasterEffectsParams heldParams;
    bool settingsValid = false;
    int settingsChannels = 0;
    BlockSettings settings;
    // The reverb's cut filters are worked out in the first computed reverb block after the settings change.
    bool reverbCutsStale = true;
};
} // namespace myr
