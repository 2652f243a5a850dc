#include "Editor/PluginEditor.h"
#include "Engine/Parameters.h"
#include "Plugin/PluginProcessor.h"

#include <cstring>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Only the plug-in and the standalone app have the web editor; tests and tools get the generic one.
    MyrtoneAudioProcessor::editorFactory = [] (MyrtoneAudioProcessor& p) -> juce::AudioProcessorEditor*
    { return new MyrtoneAudioProcessorEditor (p); };
    return new MyrtoneAudioProcessor();
}

// The units the LV2 description names (units:unit; framework patch 0010 asks for them by parameter ID): the table's
// units by their names in the LV2 units vocabulary.
extern "C" const char* juce_lv2ParameterUnit (const char* parameterID);

extern "C" const char* juce_lv2ParameterUnit (const char* parameterID)
{
    const char* const unit = myr::unitOf (parameterID);
    if (unit == nullptr)
        return nullptr;
    static constexpr const char* names[][2] = { { "Hz", "hz" },   { "dB", "db" },   { "s", "s" },
                                                { "ms", "ms" },   { "%", "pc" },    { "st", "semitone12TET" },
                                                { "ct", "cent" }, { "oct", "oct" }, { "BPM", "bpm" } };
    for (const auto& name : names)
        if (std::strcmp (name[0], unit) == 0)
            return name[1];
    return nullptr;
}
