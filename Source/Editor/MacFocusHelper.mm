#include "FocusHandoff.h"

#import <AppKit/AppKit.h>

namespace myr
{
void focusHostWindowOf (juce::ComponentPeer& peer)
{
    auto* view = static_cast<NSView*> (peer.getNativeHandle());
    if (view == nil)
        return;
    // The host's view holding the plug-in view becomes first responder, so keys go back to the host.
    NSView* superview = [view superview];
    if (superview == nil)
        return;
    NSWindow* window = [superview window];
    if (window == nil)
        return;
    [window makeFirstResponder: superview];
}
} // namespace myr
