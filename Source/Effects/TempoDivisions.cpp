#include "Effects/TempoDivisions.h"

namespace myr
{
const juce::StringArray divisionChoices = juce::StringArray::fromTokens (MYR_DIVISIONS, "|", "");

double divisionBeats (const juce::String& name) noexcept
{
    struct Entry
    {
        const char* name;
        double beats;
    };
    static constexpr Entry table[] = { { "1/1", 4.0 },   { "1/2", 2.0 },        { "1/4", 1.0 },       { "1/8", 0.5 },
                                       { "1/16", 0.25 }, { "1/8t", 1.0 / 3.0 }, { "1/4t", 2.0 / 3.0 } };
    for (const auto& e : table)
        if (name == e.name)
            return e.beats;
    return 1.0;
}

double divisionSeconds (float choiceValue, double bpm) noexcept
{
    const auto index = static_cast<int> (choiceValue);
    // Looked up by name, not index: an index outside the list yields the empty name, which counts as a beat.
    const auto name =
        juce::isPositiveAndBelow (index, divisionChoices.size()) ? divisionChoices[index] : juce::String();
    return 60.0 / bpm * divisionBeats (name);
}
} // namespace myr
