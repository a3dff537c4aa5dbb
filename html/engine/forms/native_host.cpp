/*
 * Finds the host's window for native controls and keeps each control over its element, with a null
 * control accepted throughout, so callers need not check whether theirs has been made.
 */
#include "html/engine/forms/native_host.h"

#include "html/engine/document/document.h"
#include "platform/controls/win_control.h"

TWinControl* ControlsWindowOf(const TElement& E)
{
    const THtDocument* doc = E.Document();
    return doc && doc->Control ? doc->Control->ControlsWindow() : nullptr;
}

TWinControl* OwnerFormOf(const TElement& E)
{
    const THtDocument* doc = E.Document();
    return doc && doc->Control ? doc->Control->OwnerForm() : nullptr;
}

TPoint NativeControlOrigin(const TElement& E)
{
    return E.ClientToDestCanvas({E.InnerRect.Left, E.InnerRect.Top});
}

void MoveNativeControl(TWinControl* Control, TPoint P)
{
    // Painting comes here each time, so an unmoved control is left alone.
    if (Control && (Control->Left() != P.X || Control->Top() != P.Y))
        Control->SetBounds(P.X, P.Y, Control->Width(), Control->Height());
}

void HideNativeControlUnlessShown(TWinControl* Control, const TElement& E)
{
    if (Control && !E.Visible())
        Control->SetVisible(false);
}

void PlaceNativeControl(TWinControl* Control, TPoint P)
{
    if (!Control)
        return;
    // Moved first, so that it does not appear at its old place.
    MoveNativeControl(Control, P);
    Control->SetVisible(true);
}
