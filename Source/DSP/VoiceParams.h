#pragma once

#include <atomic>

namespace myr
{
class VoiceBlockSettingsCache;

// A switch parameter is on from half way up.
inline bool isOn (const std::atomic<float>* p) noexcept
{
    return p->load() >= 0.5f;
}

// Pointers to the values every voice reads, filled once by the processor. The fourth points at the
// processor's last MIDI pitch-wheel position rather than at a parameter.
struct VoiceParams
{
    const std::atomic<float>* masterVolume = nullptr;
    const std::atomic<float>* masterTune = nullptr;
    const std::atomic<float>* pitchWheel = nullptr;
    const std::atomic<float>* midiPitchBend = nullptr;
    const std::atomic<float>* pitchBendRange = nullptr;
    const std::atomic<float>* osc1On = nullptr;
    const std::atomic<float>* osc1Wave = nullptr;
    const std::atomic<float>* osc1Tune = nullptr;
    const std::atomic<float>* osc1Detune = nullptr;
    const std::atomic<float>* osc1Octave = nullptr;
    const std::atomic<float>* osc2On = nullptr;
    const std::atomic<float>* osc2Wave = nullptr;
    const std::atomic<float>* osc2Tune = nullptr;
    const std::atomic<float>* osc2Detune = nullptr;
    const std::atomic<float>* osc2Octave = nullptr;
    const std::atomic<float>* osc2Sync = nullptr;
    const std::atomic<float>* osc1Voices = nullptr;
    const std::atomic<float>* osc1Spread = nullptr;
    const std::atomic<float>* osc2Voices = nullptr;
    const std::atomic<float>* osc2Spread = nullptr;
    const std::atomic<float>* subNoiseOn = nullptr;
    const std::atomic<float>* subWave = nullptr;
    const std::atomic<float>* subOctave = nullptr;
    const std::atomic<float>* noiseColor = nullptr;
    const std::atomic<float>* mixOsc1 = nullptr;
    const std::atomic<float>* mixOsc2 = nullptr;
    const std::atomic<float>* mixSub = nullptr;
    const std::atomic<float>* mixNoise = nullptr;
    const std::atomic<float>* filterOn = nullptr;
    const std::atomic<float>* filterCutoff = nullptr;
    const std::atomic<float>* filterResonance = nullptr;
    const std::atomic<float>* filterMode = nullptr;
    const std::atomic<float>* envAttack = nullptr;
    const std::atomic<float>* envDecay = nullptr;
    const std::atomic<float>* envSustain = nullptr;
    const std::atomic<float>* envRelease = nullptr;
    const std::atomic<float>* filterEnvAttack = nullptr;
    const std::atomic<float>* filterEnvDecay = nullptr;
    const std::atomic<float>* filterEnvSustain = nullptr;
    const std::atomic<float>* filterEnvRelease = nullptr;
    const std::atomic<float>* pitchEnvOn = nullptr;
    const std::atomic<float>* pitchEnvAttack = nullptr;
    const std::atomic<float>* pitchEnvDecay = nullptr;
    const std::atomic<float>* pitchEnvSustain = nullptr;
    const std::atomic<float>* pitchEnvRelease = nullptr;
    const std::atomic<float>* ringModMix = nullptr;
    const std::atomic<float>* fmAmount = nullptr;

    // While the cutoff knob glides to a new place: its value for each sample of the render call; otherwise null.
    const float* filterCutoffGlide = nullptr;
    // Where the engine keeps the last render call's block settings (the voices' render reads through it when it
    // is given); only the audio thread uses it.
    VoiceBlockSettingsCache* blockSettings = nullptr;
};

// The cutoff knob as the voices read it for sample j of a render call.
inline float cutoffKnobAt (const VoiceParams& p, int j) noexcept
{
    return p.filterCutoffGlide != nullptr ? p.filterCutoffGlide[j] : p.filterCutoff->load();
}
} // namespace myr
