#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

class MyrtoneAudioProcessor;

namespace myr::bridge
{
// The functions the page calls by name. Each takes the page's arguments (a missing one reads as an empty value)
// and returns the value that resolves the page's promise; bad arguments change nothing.
using Arguments = juce::Array<juce::var>;

juce::var noteOn (MyrtoneAudioProcessor&, const Arguments&);
juce::var noteOff (MyrtoneAudioProcessor&, const Arguments&);
juce::var patchConnect (MyrtoneAudioProcessor&, const Arguments&);
juce::var patchDisconnect (MyrtoneAudioProcessor&, const Arguments&);
juce::var patchClear (MyrtoneAudioProcessor&, const Arguments&);
juce::var panic (MyrtoneAudioProcessor&, const Arguments&);
juce::var isStandalone (MyrtoneAudioProcessor&, const Arguments&);
juce::var getAllParams (MyrtoneAudioProcessor&, const Arguments&);
juce::var getPatchConnections (MyrtoneAudioProcessor&, const Arguments&);
juce::var getViewState (MyrtoneAudioProcessor&, const Arguments&);
juce::var setUpdateCheck (MyrtoneAudioProcessor&, const Arguments&);
} // namespace myr::bridge
