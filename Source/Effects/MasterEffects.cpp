#include "MasterEffects.h"

namespace myr
{
void MasterEffects::prepare (double newSampleRate, int) { sampleRate = newSampleRate; }

void MasterEffects::process (juce::AudioBuffer<float>&, const MasterEffectsParams&) {}
} // namespace myr
