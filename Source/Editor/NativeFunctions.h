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

// The user's presets as files in a folder (the editor's is myr::userPresetFolder()). listUserPresets answers
// { presets: [{ name, data }], skipped: [file name] }; saveUserPreset (name, data) and deleteUserPreset (name)
// answer { ok: true } or { ok: false, error: text }.
juce::var listUserPresets (const juce::File& folder, const Arguments&);
juce::var saveUserPreset (const juce::File& folder, const Arguments&);
juce::var deleteUserPreset (const juce::File& folder, const Arguments&);

// Opens the product's download page with the given opener (the default browser in the editor); the address is
// fixed here, so the page cannot make it open anything else. Answers whether the opener succeeded.
inline constexpr const char* downloadPageUrl = "https://myrtone.example.org/download";
juce::var openDownloadPage (const std::function<bool (const juce::URL&)>& open, const Arguments&);
} // namespace myr::bridge
