#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace myr
{
// Hands the keyboard back to the window the plug-in view sits in; without a native window on the way up, or
// without a host window above it, nothing happens.
void giveKeyboardFocusToHost (juce::Component& component);

// The platform half: gives the keyboard to the host window holding this peer's native window, if there is one.
void focusHostWindowOf (juce::ComponentPeer& peer);
} // namespace myr
