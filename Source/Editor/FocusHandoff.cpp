#include "FocusHandoff.h"

namespace myr
{
void giveKeyboardFocusToHost (juce::Component& component)
{
    component.giveAwayKeyboardFocus();

    // The peer of the first component on the way up that sits on the desktop.
    if (auto* peer = component.getPeer())
        focusHostWindowOf (*peer);
}
} // namespace myr
