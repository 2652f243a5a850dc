#pragma once

#include "../Engine/VoiceMonitorBuffers.h"
#include "VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace myr
{
// One voice of the instrument. (Shell: the sound sources, envelopes and filter follow.)
class Voice
{
public:
    void prepare (double newSampleRate);
    void noteOn (int midiNote, float vel, const VoiceParams& params, float detuneCents);
    void release();
    void kill();
    void glideTo (int midiNote, float ratio, float glideSeconds);
    void render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, const VoiceParams& params,
                 const float* lfo1, const float* lfo2, uint64_t routingMask, const VoiceMonitorBuffers* monitorIn,
                 VoiceMonitorBuffers* monitorOut);

    double sampleRate = 44100.0;
    bool active = false;
    bool gate = false;
    int note = -1;
    float currentFrequency = 440.0f;
    float targetFrequency = 440.0f;
    float glideStep = 0.0f;
    int glideSamplesLeft = 0;
    float velocity = 0.0f;
};
} // namespace myr
