#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

namespace myr
{
// The page's source folder on the build machine, consulted before the compiled-in files. Debug builds only;
// in a release build it is empty and the disk is never read.
extern const juce::File webUiRoot;

// The MIME type for a file extension given without its dot, in any case; "application/octet-stream" when unknown.
const char* mimeForExtension (const juce::String& extension);

// Answers one request path of the page ("/", "/style.css", "/img/knob.png"): from developmentRoot when it holds
// the file (and the path stays inside it), otherwise from the compiled-in files by their file name.
std::optional<juce::WebBrowserComponent::Resource> provideResource (const juce::String& path,
                                                                    const juce::File& developmentRoot);
} // namespace myr
