#pragma once

// Where the native controls of form elements live: the host's window, the form that owns
// what the page creates, and the place over an element's box.

#include "platform/runtime/geometry.h"

class TComponent;
class TElement;
class TWinControl;

// The window of the element's document host that native controls go on; null when the
// document has no host or the host offers none.
TWinControl* ControlsWindowOf(const TElement& E);
// The form of that window; null without one.
TWinControl* OwnerFormOf(const TElement& E);

// The top-left of the element's content box on the host window: its document position
// moved by the document's drawing offset on both axes, as the document is drawn there.
TPoint NativeControlOrigin(const TElement& E);
// Moves the control to P, its size kept; nothing when it is there already.
void MoveNativeControl(TWinControl* Control, TPoint P);

// The native controls of inputs and selects follow their element: each style pass hides
// one whose element is not shown (display none on it or an ancestor), so that it takes no
// focus and no typing where the element was, and the paint that places it over its shown
// element shows it again.
void HideNativeControlUnlessShown(TWinControl* Control, const TElement& E);
void PlaceNativeControl(TWinControl* Control, TPoint P);
