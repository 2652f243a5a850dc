// The host parameters, built from the parameter table.

#include "Plugin/PluginProcessor.h"

#include "Engine/Parameters.h"

// Builds one host parameter per table row, in table order, each with version hint 1; the row's
// kind chooses a float, choice or bool parameter.
juce::AudioProcessorValueTreeState::ParameterLayout MyrtoneAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    for (const auto& row : myr::parameterTable)
    {
        const juce::ParameterID id { row.id, 1 };
        switch (row.kind)
        {
        case myr::ParamKind::continuous:
        {
            // A range without step or skew is built as the framework's plain linear range.
            const auto range = row.step == 0.0f && row.skew == 1.0f
                                   ? juce::NormalisableRange<float> (row.min, row.max)
                                   : juce::NormalisableRange<float> (row.min, row.max, row.step, row.skew);
            list.push_back (std::make_unique<juce::AudioParameterFloat> (id, row.name, range, row.defaultValue));
            break;
        }
        case myr::ParamKind::choice:
            // The default is cast to a choice index, so a default of 2.0 selects the third choice
            // name.
            list.push_back (std::make_unique<juce::AudioParameterChoice> (id, row.name, myr::choiceNames (row),
                                                                          (int) row.defaultValue));
            break;
        case myr::ParamKind::toggle:
            // A toggle starts on when its table default is 0.5 or more.
            list.push_back (std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue >= 0.5f));
            break;
        }
    }
    // The vector of unique_ptrs is handed over as an iterator range, moving every parameter into
    // the layout.
    return { list.begin(), list.end() };
}
