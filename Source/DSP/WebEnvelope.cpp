#include "DSP/WebEnvelope.h"

#include <algorithm>
#include <cmath>

namespace myr
{
namespace
{
float knobFraction (float x) noexcept
{
    return std::min (x, 10.0f) / 10.0f;
}

} // namespace

float WebEnvelope::attackSeconds (float x) noexcept
{
    return x < 0.0f ? 0.003f : 0.003f * std::pow (667.6667f, knobFraction (x));
}

float WebEnvelope::decaySeconds (float x) noexcept
{
    return x < 0.0f ? 0.01f : 0.01f * std::pow (301.0f, knobFraction (x));
}

float WebEnvelope::releaseSeconds (float x) noexcept
{
    return x < 0.0f ? 0.01f : 0.01f * std::pow (401.00003f, knobFraction (x));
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
