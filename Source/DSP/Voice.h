#pragma once

#include "DSP/Simd/FloatLanes.h"
#include "DSP/NoiseGenerator.h"
#include "DSP/OscillatorUnits.h"
#include "DSP/PatchPoints.h"
#include "DSP/VoiceFilter.h"
#include "DSP/VoiceBlockSettings.h"
#include "DSP/VoiceMonitorBuffers.h"
#include "DSP/VoiceParams.h"
#include "DSP/VoicePatchInputs.h"
#include "DSP/WebEnvelope.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace myr
{
// The filter envelope opens the cutoff by up to this many Hz at full velocity.
inline constexpr float kFilterEnvRange = 6000.0f;
// The cutoff's range, whatever moves it.
inline constexpr float kMinCutoffHz = 20.0f;
inline constexpr float kMaxCutoffHz = 20000.0f;
// What one unit of a patch-bay sum does at each destination.
inline constexpr float kCutoffPerPatchUnit = 3000.0f;
inline constexpr float kHzPerPatchUnit = 8.0f;
inline constexpr float kVcaPerPatchUnit = 0.3f;
// Oscillator 1 modulates oscillator 2's frequency by this many Hz per unit of its output at full FM.
inline constexpr float kFmHzPerUnit = 200.0f;

// The cutoff from the knob, the filter envelope and the patch bay, for float and for the lanes alike.
#include "DSP/FilterCutoffKernel.h"
// The mixer, for float and for the lanes alike.
#include "DSP/MixerKernel.h"

// One voice of the instrument: two unison oscillators with sync, FM and ring modulation, a sub oscillator
// and noise, the mixer, the filter and the amplifier. Mono, added to both output channels.
class Voice
{
public:
    void prepare (double newSampleRate);
    void noteOn (int midiNote, float vel, const VoiceParams& params, float detuneCents);
    void release();
    void kill();
    void glideTo (int midiNote, float ratio, float glideSeconds);
    // Adds the voice to the buffer (both channels); renderVoices does the same for several voices at once.
    void render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, const VoiceParams& params,
                 const float* lfo1, const float* lfo2, uint64_t routingMask, const VoiceMonitorBuffers* monitorIn,
                 VoiceMonitorBuffers* monitorOut);

    // What a block reads once: the settings and the cables.
    struct Block
    {
        VoiceBlockSettings settings;
        VoicePatchInputs patch;
        float triggerStep = 0.0f;
    };

    // Rendering in passes (renderVoices): the block's settings; then, run by run, every stage of each
    // sample up to the filter, which leaves the filter's input, the cutoff and the amplifier level per
    // sample (sample j of the run at [j], monitor taps and LFOs at [start + j]); the voice ends with the
    // block in which its amplitude release finished.
    Block beginBlock (const VoiceParams& params, uint64_t routingMask);
    // The same with the settings read and the cables decoded already (every voice reads the same knobs and cables).
    Block beginBlock (const VoiceBlockSettings& settings, const VoicePatchInputs& patch);
    // Joins a block another voice of the same rate began (the voices of a group share one).
    void beginBlock (const Block& block) noexcept;
    void renderControls (const Block& block, const VoiceParams& params, int start, int numSamples, const float* lfo1,
                         const float* lfo2, const VoiceMonitorBuffers* monitorIn, VoiceMonitorBuffers* monitorOut,
                         float* mix, float* cutoff, float* amp) noexcept;
    void endBlock() noexcept;

    // The switch and knob a voice reads for every sample, read once per run for all the voices of a run that go in
    // lanes (they render the same sample side by side); a gliding cutoff brings a value for each sample.
    struct SampleReads
    {
        float cutoffKnob[kLaneRunLength];
        float cutoffReach[kLaneRunLength]; // envReach of the knob
        bool pitchEnvOn;
        bool cutoffKnobHolds; // every sample's knob is the same

        void read (const VoiceParams& params, int start, int numSamples) noexcept;
    };

    // Where renderLaneControls writes: the first two every `stride` floats (interleaved by lane), the next two
    // one after another: the cutoff (with cables: the filter envelope's value, the cable's share still to
    // come) and the amplitude envelope's value; and the envelopes' values before the run. Without cables, a
    // cutoff or an amplitude that holds through the run (its envelope held, the knob unmoved) is written once,
    // at [0], and its flag set.
    struct LaneControls
    {
        float* frequency;
        float* pitchFactor;
        int stride;
        float* cutoff;
        float* amp;
        float* ampBefore;
        float* filterBefore;
        const SampleReads* reads;
        bool* cutoffHolds;
        bool* ampHolds;
    };
    // The voice's own part of a run whose sources run in lanes: glide, envelopes and the taps the sources do
    // not give, per sample. The oscillators, sub, noise, cables and mixer follow in renderOscillatorLanes.
    // Returns true when the frequency and the pitch factor hold through the run (no glide, the pitch envelope off):
    // then only their first row is written.
    bool renderLaneControls (const Block& block, int start, int numSamples, VoiceMonitorBuffers* monitorOut,
                             const LaneControls& out) noexcept;
    void writeIdleMonitorTaps (VoiceMonitorBuffers& taps, int numSamples) const noexcept;

    double sampleRate = 44100.0;
    bool active = false;
    bool gate = false;
    int note = -1;
    float currentFrequency = 440.0f;
    float targetFrequency = 440.0f;
    float glideStep = 0.0f;
    int glideSamplesLeft = 0;
    float velocity = 0.0f;
    float triggerLevel = 0.0f; // the TRIG source: 1 at note-on, falling to 0 in 50 ms

    // The most recent OSC1, OSC2, SUB and NOISE samples, lent to the patch bay.
    float lastOsc1 = 0.0f;
    float lastOsc2 = 0.0f;
    float lastSub = 0.0f;
    float lastNoise = 0.0f;

    OscillatorUnits units;
    NoiseGenerator noise;
    WebEnvelope ampEnv, filterEnv, pitchEnv;
    VoiceFilter filter;

private:
    // The patch-bay sum into each destination for the current sample.
    using PatchAmounts = std::array<float, numPatchTargets>;

    struct Frequencies
    {
        float osc1, osc2, subIncrement;
    };

    // The stages of one sample, in the order render runs them.
    void readPatchAmounts (const VoicePatchInputs& patch, float* sources, PatchAmounts& u, int sample,
                           const float* lfo1, const float* lfo2, const VoiceMonitorBuffers* monitorIn) const noexcept;
    void advanceGlide() noexcept;
    Frequencies oscillatorFrequencies (const VoiceBlockSettings& s, const VoiceParams& params,
                                       const VoicePatchInputs& patch, const PatchAmounts& u) noexcept;
    void renderSources (const VoiceBlockSettings& s, const VoiceParams& params, Frequencies f, float* osc1Out,
                        float* osc2Out) noexcept;
    float mixSources (const VoiceBlockSettings& s, const VoiceParams& params, const VoicePatchInputs& patch,
                      const PatchAmounts& u) const noexcept;
    float cutoffSample (const VoiceParams& params, const VoicePatchInputs& patch, const PatchAmounts& u,
                        int j) noexcept;
    float amplifierLevel (const VoicePatchInputs& patch, const PatchAmounts& u) noexcept;

    void gatherPatchSources (float* values, int sample, const float* lfo1, const float* lfo2,
                             const VoiceMonitorBuffers* monitorIn) const noexcept;
    void writeMonitorTaps (VoiceMonitorBuffers& taps, int sample) const noexcept;
    void writeNoteTaps (VoiceMonitorBuffers& taps, int sample) const noexcept;
    float keyboardValue() const noexcept { return (float) (note - 60) / 24.0f; }
};
} // namespace myr
