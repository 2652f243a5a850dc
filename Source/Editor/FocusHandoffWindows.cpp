/*
 * Windows half of the handoff: focuses the peer's native parent window, if any.
 */
#include "FocusHandoff.h"

#if JUCE_WINDOWS
 #include <windows.h>

namespace myr
{
void focusHostWindowOf (juce::ComponentPeer& peer)
{
    if (auto* parent = ::GetParent (static_cast<HWND> (peer.getNativeHandle())))
        ::SetFocus (parent);
}
} // namespace myr
#endif
