#pragma once

#include <juce_core/juce_core.h>

namespace myr
{
// Length of a division name in beats (quarter notes); a name that is not one of the seven counts as one beat.
double divisionBeats (const juce::String& name) noexcept;

// Length in seconds of the division selected by a raw choice value at a tempo: the index picks the
// name from divisionChoices (an index outside the list gives the empty name), the name gives the beats.
double divisionSeconds (float choiceValue, double bpm) noexcept;
} // namespace myr
