#include "Voice.h"

#include <cmath>

namespace myr
{
void Voice::prepare (double newSampleRate) { sampleRate = newSampleRate; }

void Voice::noteOn (int midiNote, float vel, const VoiceParams&, float detuneCents)
{
    active = true;
    gate = true;
    note = midiNote;
    velocity = vel;
    currentFrequency = targetFrequency
        = (float) (440.0 * std::pow (2.0, (midiNote - 69) / 12.0) * std::pow (2.0, detuneCents / 1200.0));
    glideStep = 0.0f;
    glideSamplesLeft = 0;
}

void Voice::release() { gate = false; }

void Voice::kill()
{
    active = false;
    gate = false;
    note = -1;
}

void Voice::glideTo (int midiNote, float ratio, float glideSeconds)
{
    note = midiNote;
    targetFrequency = (float) (440.0 * std::pow (2.0, (midiNote - 69) / 12.0)) * ratio;
    if (glideSeconds > 0.0f)
    {
        glideSamplesLeft = std::max (1, (int) (glideSeconds * sampleRate));
        glideStep = (targetFrequency - currentFrequency) / (float) glideSamplesLeft;
    }
    else
    {
        currentFrequency = targetFrequency;
        glideStep = 0.0f;
        glideSamplesLeft = 0;
    }
}

void Voice::render (juce::AudioBuffer<float>&, int, int, const VoiceParams&, const float*, const float*, uint64_t,
                    const VoiceMonitorBuffers*, VoiceMonitorBuffers*)
{
}
} // namespace myr
