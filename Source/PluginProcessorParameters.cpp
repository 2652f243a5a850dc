// The host parameters, built from the parameter table.

#include "PluginProcessor.h"

#include "Parameters.h"

juce::AudioProcessorValueTreeState::ParameterLayout MyrtoneAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    // One host parameter per table row, in the table's order; a row whose kind matches none of the
    // three cases adds nothing.
    for (const auto& spec : myr::parameterTable)
    {
        // Each ID carries version hint 1.
        const juce::ParameterID id { spec.id, 1 };
        switch (spec.kind)
        {
        case myr::ParamKind::continuous:
        {
            // A range without step or skew is built as the framework's plain linear range.
            const auto range = spec.step == 0.0f && spec.skew == 1.0f
                                   ? juce::NormalisableRange<float> (spec.min, spec.max)
                                   : juce::NormalisableRange<float> (spec.min, spec.max, spec.step, spec.skew);
            list.push_back (std::make_unique<juce::AudioParameterFloat> (id, spec.name, range, spec.defaultValue));
            break;
        }
        case myr::ParamKind::choice:
            // The float default is truncated to a choice index, so a default of 2.0 selects the
            // third name from choiceNames.
            list.push_back (std::make_unique<juce::AudioParameterChoice> (id, spec.name, myr::choiceNames (spec),
                                                                          (int) spec.defaultValue));
            break;
        case myr::ParamKind::toggle:
            // A toggle starts on when its default is 0.5 or more: 1.0 gives true, 0.0 gives false.
            list.push_back (std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f));
            break;
        }
    }
    // The layout takes over every pointer in the list and keeps their order.
    return { list.begin(), list.end() };
}
