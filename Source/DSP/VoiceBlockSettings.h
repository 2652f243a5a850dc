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
};
} // namespace myr
