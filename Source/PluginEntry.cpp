/*
 * Host entry point: returns a fresh processor on every call.
 */
#include "PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MyrtoneAudioProcessor();
}
