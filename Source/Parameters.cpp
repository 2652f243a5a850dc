/*
 * Lookups over the parameter table: the '|'-separated names of a choice parameter, one entry by
 * exact id, and the ids of one kind in editor order.
 */
#include "Parameters.h"

#include <algorithm>

namespace myr
{
const juce::StringArray divisionChoices = juce::StringArray::fromTokens (MYR_DIVISIONS, "|", "");

juce::StringArray choiceNames (const ParamSpec& spec)
{
    if (spec.kind != ParamKind::choice)
        return {};
    return juce::StringArray::fromTokens (spec.choices, "|", "");
}

const ParamSpec* findParameter (const juce::String& id) noexcept
{
    // A linear scan that returns the first matching entry, or null when none matches.
    for (const auto& spec : parameterTable)
        if (id == spec.id)
            return &spec;
    return nullptr;
}

juce::StringArray editorParamIds (ParamKind kind)
{
    std::vector<const ParamSpec*> specs;
    for (const auto& spec : parameterTable)
        if (spec.kind == kind)
            specs.push_back (&spec);
    // std::sort is not stable, so entries sharing an editorIndex come in no set order.
    std::sort (specs.begin(), specs.end(),
               [] (const ParamSpec* a, const ParamSpec* b) { return a->editorIndex < b->editorIndex; });
    juce::StringArray ids;
    for (const auto* spec : specs)
        ids.add (spec->id);
    return ids;
}
} // namespace myr
