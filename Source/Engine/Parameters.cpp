/*
 * Lookups over the parameter table and unit list: each is a linear scan by ID, and choice names or
 * editor relay lists are rebuilt from the rows on every call.
 */
#include "Engine/Parameters.h"

#include <algorithm>

namespace myr
{
juce::StringArray choiceNames (const ParamRow& row)
{
    if (row.kind != ParamKind::choice)
        return {};
    return juce::StringArray::fromTokens (row.choices, "|", "");
}

const ParamRow* findParameter (const juce::String& id) noexcept
{
    for (const auto& row : parameterTable)
        if (id == row.id)
            return &row;
    return nullptr;
}

const char* unitOf (const char* id) noexcept
{
    for (const auto& u : parameterUnits)
        if (detail::sameText (u.id, id))
            return u.unit;
    return nullptr;
}

juce::StringArray editorParamIds (ParamKind kind)
{
    std::vector<const ParamRow*> rows;
    for (const auto& row : parameterTable)
        if (row.kind == kind)
            rows.push_back (&row);
    // Table order is host order; sorting by editorIndex gives the editor's order, with no ties
    // because the static_assert makes each index unique within a kind.
    std::sort (rows.begin(), rows.end(),
               [] (const ParamRow* a, const ParamRow* b) { return a->editorIndex < b->editorIndex; });
    juce::StringArray ids;
    for (const auto* row : rows)
        ids.add (row->id);
    return ids;
}
} // namespace myr
