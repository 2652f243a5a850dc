#pragma once

#include <juce_core/juce_core.h>

namespace myr
{
// The user's own Myrtone folder: $XDG_DATA_HOME/Myrtone (~/.local/share/Myrtone) on Linux, the platform's
// application-data folder elsewhere. Every plug-in format and the standalone app share it.
juce::File userDataFolder();
// Presets saved from the editor, one JSON file each.
juce::File userPresetFolder();
// The web view's own data (local storage, caches), fixed so that what the page stores survives reopening.
juce::File webViewDataFolder();

// Presets the user saved in the editor, as files in one folder. A file holds the page's own preset format,
// { "name": text, "data": { parameter ID: value } }. Nothing here writes outside the folder it is given.
namespace userPresets
{
// The file a preset of this name is stored in: its name with every character other than letters, digits,
// blanks, '-', '_' and '.' made '_', no leading dot, at most 64 characters, and a short hash of the whole name
// when anything was changed or cut, so that two names never share a file.
juce::String fileNameFor (const juce::String& presetName);

// Checks a preset's name and data as the page sends them; an empty result means they can be stored.
juce::String checkPreset (const juce::var& name, const juce::var& data);

struct Listing
{
    juce::Array<juce::var> presets; // { name, data } objects, by name ignoring case
    juce::StringArray skipped;      // files that could not be read as a preset
};
Listing list (const juce::File& folder);

// Writes the preset atomically (a temporary file, then a rename), replacing any stored preset of the same name.
juce::Result save (const juce::File& folder, const juce::var& name, const juce::var& data);
juce::Result remove (const juce::File& folder, const juce::var& name);
} // namespace userPresets
} // namespace myr
