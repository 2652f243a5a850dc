#include "Editor/PluginEditor.h"
#include "Plugin/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Only the plug-in and the standalone app have the web editor; tests and tools get the generic one.
    MyrtoneAudioProcessor::editorFactory = [] (MyrtoneAudioProcessor& p) -> juce::AudioProcessorEditor*
    { return new MyrtoneAudioProcessorEditor (p); };
    return new MyrtoneAudioProcessor();
}
