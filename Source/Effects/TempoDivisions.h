#pragma once

#include <juce_core/juce_core.h>

// The seven tempo divisions shared by the delay, the arpeggiator and the two LFOs: the choice text of their
// parameters in the table, and the names in index order below.
#define MYR_DIVISIONS "1/1|1/2|1/4|1/8|1/16|1/8t|1/4t"

namespace myr
{
extern const juce::StringArray divisionChoices;

// Length of a division name in beats (quarter notes); a name that is not one of the seven counts as one beat.
double divisionBeats (const juce::String& name) noexcept;

// Length in seconds of the division selected by a raw choice value at a tempo: the index picks the
// name from divisionChoices (an index outside the list gives the empty name), the name gives the beats.
double divisionSeconds (float choiceValue, double bpm) noexcept;
} // namespace myr
