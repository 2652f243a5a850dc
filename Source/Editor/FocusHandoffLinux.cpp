// Needs the framework's X11 declarations, which are only visible when asked for before the first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "FocusHandoff.h"

#if JUCE_LINUX || JUCE_BSD
namespace myr
{
void focusHostWindowOf (juce::ComponentPeer& peer)
{
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (window == 0 || display == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int numChildren = 0;
    if (x11->xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return;
    if (children != nullptr)
        x11->xFree (children);

    // A top-level window (the standalone app) has no host window to give the keyboard to.
    if (parent == 0 || parent == root)
        return;
    x11->xSetInputFocus (display, parent, RevertToParent, CurrentTime);
    x11->xFlush (display);
}
} // namespace myr
#endif
