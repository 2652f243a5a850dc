#pragma once

#include "DSP/Simd/FloatLanes.h"
#include "DSP/Maths.h"
#include "DSP/SineRun.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <type_traits>

namespace myr
{
// Oscillator shapes, by number.
inline constexpr int kShapeSaw = 0;
inline constexpr int kShapeSquare = 1;
inline constexpr int kShapeTriangle = 2;
inline constexpr int kShapeSine = 3;

// The voice's 33 oscillator units, stored field by field (one array per field) so the unison loop
// vectorises: units 0-15 are oscillator 1, units 16-31 oscillator 2, unit 32 the sub oscillator.
struct OscillatorUnits
{
    static constexpr int kUnitsPerOscillator = 16;
    static constexpr int kOsc1First = 0;
    static constexpr int kOsc2First = 16;
    static constexpr int kSub = 32;
    static constexpr int kCount = 33;

    alignas (16) float phase[kCount] {};         // position in the cycle, 0..1
    alignas (16) float increment[kCount] {};     // phase advance per sample
    alignas (16) float triangleState[kCount] {}; // the triangle's integrator, -1..1
    alignas (16) bool wrapped[kCount] {};        // the phase passed 1 on the last sample
    double sampleRate = 44100.0;

    void prepare (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    // Every note starts with the same pattern: each oscillator's copies 1/16 of a cycle apart, the sub at 0.
    void resetPhases() noexcept
    {
        for (int k = 0; k < kUnitsPerOscillator; ++k)
        {
            phase[kOsc1First + k] = (float) k / 16.0f;
            phase[kOsc2First + k] = (float) k / 16.0f;
        }
        phase[kSub] = 0.0f;
    }
};

// The shapes, polyBlep and the unit step, for float and for the lanes alike.
#include "DSP/OscillatorKernels.h"

// Renders `count` units from `first` at frequency * incrementPerHz[k] each, one sample, into out[k], and
// advances them. The phase wraps only at the top: a negative increment lets it fall below 0.
template <int Shape>
inline void renderUnits (OscillatorUnits& units, int first, int count, float frequency,
                         const float* __restrict incrementPerHz, float* __restrict out) noexcept
{
    float* __restrict phase = units.phase + first;
    float* __restrict increment = units.increment + first;
    float* __restrict triangle = units.triangleState + first;
    bool* __restrict wrapped = units.wrapped + first;
    for (int k = 0; k < count; ++k)
    {
        const float dt = frequency * incrementPerHz[k];
        increment[k] = dt;
        out[k] = unitStep<Shape> (phase[k], dt, triangle[k], wrapped[k]);
    }
}

// Dispatches on the shape. Compiled on its own so the unit loop can be vectorised (OscillatorUnits.cpp).
void renderUnits (int shape, OscillatorUnits& units, int first, int count, float frequency, const float* incrementPerHz,
                  float* out) noexcept;

// The same for one unit (the sub, and an oscillator without unison), in line: a call per unit and sample
// would cost more than the unit itself.
inline void renderOneUnit (int shape, OscillatorUnits& units, int first, float frequency, const float* incrementPerHz,
                           float* out) noexcept
{
    switch (shape)
    {
    case kShapeSaw:
        renderUnits<kShapeSaw> (units, first, 1, frequency, incrementPerHz, out);
        break;
    case kShapeSquare:
        renderUnits<kShapeSquare> (units, first, 1, frequency, incrementPerHz, out);
        break;
    case kShapeTriangle:
        renderUnits<kShapeTriangle> (units, first, 1, frequency, incrementPerHz, out);
        break;
    default:
        renderUnits<kShapeSine> (units, first, 1, frequency, incrementPerHz, out);
        break;
    }
}

inline void renderOscillator (int shape, OscillatorUnits& units, int first, int count, float frequency,
                              const float* incrementPerHz, float* out) noexcept
{
    if (count == 1)
        renderOneUnit (shape, units, first, frequency, incrementPerHz, out);
    else
        renderUnits (shape, units, first, count, frequency, incrementPerHz, out);
}
} // namespace myr
