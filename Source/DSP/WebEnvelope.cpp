/*
 * Turns the envelope knobs into stage times and starts the attack or release stage. Each stage
 * starts from the envelope's current value, so a retrigger or note-off mid-stage does not jump.
 * prepare must run first so that timeStep is one sample's length.
 */
#include "DSP/WebEnvelope.h"

#include "DSP/Maths.h"
#include <algorithm>
#include <cmath>

namespace myr
{
namespace
{
// Positions above 10 count as 10, so the fraction never exceeds 1.
float knobFraction (float x) noexcept
{
    return std::min (x, 10.0f) / 10.0f;
}

// The knob's time, shortest * (longest / shortest)^fraction, as an exponential: logRatio = ln (longest / shortest).
float knobSeconds (float x, float shortest, double logRatio) noexcept
{
    // Any negative position gives the shortest time. For example, an attack knob at 5 gives a
    // fraction of 0.5, so 0.003 * exp (3.25) ≈ 78 ms.
    return x < 0.0f ? shortest : shortest * maths::exp ((float) (knobFraction (x) * logRatio));
}

} // namespace

float WebEnvelope::attackSeconds (float x) noexcept
{
    return knobSeconds (x, 0.003f, 6.503789077469579); // 3 ms to 2 s
}

float WebEnvelope::decaySeconds (float x) noexcept
{
    return knobSeconds (x, 0.01f, 5.707110264748875); // 10 ms to 3.01 s
}

float WebEnvelope::releaseSeconds (float x) noexcept
{
    return knobSeconds (x, 0.01f, 5.993961503410253); // 10 ms to 4.01 s
}

void WebEnvelope::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    timeStep = (float) (1.0 / sampleRate);
}

void WebEnvelope::trigger (float attackKnob, float decayKnob, float sustainKnob, float releaseKnob,
                           float newPeak) noexcept
{
    attack = attackSeconds (attackKnob);
    decay = decaySeconds (decayKnob);
    sustain = sustainLevel (sustainKnob);
    release = releaseSeconds (releaseKnob);
    peak = newPeak;
    stage = kAttack;
    // The new attack starts from the level the envelope has reached, not from zero.
    startLevel = value;
    time = 0.0f;
}

void WebEnvelope::noteOff() noexcept
{
    stage = kRelease;
    startLevel = value;
    time = 0.0f;
}

} // namespace myr
