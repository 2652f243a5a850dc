#pragma once

#include "MasterEffectsParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace myr
{
// The stereo master chain after the voices. (Shell: the effects follow.)
class MasterEffects
{
public:
    void prepare (double newSampleRate, int maxBlockSize);
    void process (juce::AudioBuffer<float>& buffer, const MasterEffectsParams& params);

    double sampleRate = 44100.0;
};
} // namespace myr
