#pragma once

#include "DSP/Maths.h"
#include "DSP/OscillatorUnits.h"
#include "DSP/VoiceParams.h"

namespace myr
{
// `subWave` choice ("Square", "Sine", "Triangle") to oscillator shape.
inline constexpr int subShapeForChoice[3] = { kShapeSquare, kShapeSine, kShapeTriangle };

// Master volume in dB to gain; the bottom of the knob (-24 dB) is silence.
inline float masterGain (float volumeDb) noexcept
{
    return volumeDb > -24.0f ? maths::exp (volumeDb * 0.11512925f) : 0.0f; // 10^(dB / 20) = e^(dB ln 10 / 20)
}

// The knob values the block settings are worked out from, as read (with the fallbacks of values a host
// may leave out). All floats, so two reads compare as bytes.
struct VoiceBlockInputs
{
    float osc1Wave, osc2Wave, subWave, noiseColor;
    float pitchWheel, midiPitchBend, pitchBendRange, masterTune;
    float osc1Detune, osc1Tune, osc1Octave, osc2Detune, osc2Tune, osc2Octave, subOctave;
    float osc1Voices, osc2Voices, osc1Spread, osc2Spread;
    float osc1On, mixOsc1, osc2On, mixOsc2, subNoiseOn, mixSub, mixNoise;
    float filterOn, filterMode, filterResonance, masterVolume;

    static VoiceBlockInputs read (const VoiceParams& params) noexcept;
};

// Everything a voice reads once per render call.
struct VoiceBlockSettings
{
    int osc1Shape = kShapeSaw;
    int osc2Shape = kShapeSaw;
    int subShape = kShapeSquare;
    int noiseColour = 1;

    float osc1Ratio = 1.0f;
    float osc2Ratio = 1.0f;
    float subRatio = 0.5f;

    int osc1Units = 1;
    int osc2Units = 1;
    float osc1Gain = 1.0f; // 1/sqrt(units)
    float osc2Gain = 1.0f;
    // Each unit's detune ratio divided by the sample rate: frequency times this is the increment.
    alignas (16) float osc1IncrementPerHz[OscillatorUnits::kUnitsPerOscillator] {};
    alignas (16) float osc2IncrementPerHz[OscillatorUnits::kUnitsPerOscillator] {};

    float osc1Level = 0.0f;
    float osc2Level = 0.0f;
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;

    bool filterOn = true;
    int filterMode = 0;
    float filterResonance = 0.0f;
    float masterGain = 1.0f;

    static VoiceBlockSettings read (const VoiceParams& params, double sampleRate) noexcept;
    static VoiceBlockSettings from (const VoiceBlockInputs& inputs, double sampleRate) noexcept;
};

// The last render call's settings, worked out again only when a value they come from has moved: at 64-frame
// blocks a held chord would otherwise spend a tenth of each block's fixed cost on the same exponentials.
class VoiceBlockSettingsCache
{
public:
    const VoiceBlockSettings& read (const VoiceParams& params, double sampleRate) noexcept;

private:
    VoiceBlockInputs inputs {};
    double rate = 0.0; // no settings yet
    VoiceBlockSettings settings;
};
} // namespace myr
