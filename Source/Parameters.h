#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace myr
{
// The seven tempo divisions shared by the delay, the arpeggiator and the two LFOs.
extern const juce::StringArray divisionChoices;

// Builds the 122 host parameters in their fixed order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace myr
