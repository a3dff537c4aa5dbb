// An element's share of a press or release, of the wheel, and the search for the
// element under a point.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"

#include <cstdlib>

namespace {

// A press this close to a box's right or bottom outer edge grips it for resizing.
constexpr int32_t GripReach = 5;

// Calls Visit for each child in order, while Frame (E's) holds: false once a visit
// freed E or replaced its children (a handler loaded another page), and E may be gone
// then, so the caller touches nothing more. A child that left the tree during its visit
// (freed by its own drag's end) leaves its place to the next one, which is visited too.
template <class F>
bool ForEachChild(TElement& E, const THtDocument::TWalkFrame& Frame, F Visit)
{
    for (int32_t i = 0; i < E.Count();) {
        TElement* child = E.Element(i);
        Visit(child);
        if (Frame.Broken())
            return false;
        if (i < E.Count() && E.Element(i) == child)
            ++i;
    }
    return true;
}

bool Draggable(const TElement& E)
{
    return E.GetAttr(u"draggable") == u"true" || E.Style()->Draggable == dgTrue;
}

// Whether an element that was clicked keeps the click from the elements below it: a
// box out of the flow or raised above its container.
bool CoversBelow(const TElement& E)
{
    if (E.IsOutOfFlow())
        return true;
    const TElement* container = E.Container;
    return container && container != &E && container->Style() &&
           E.Style()->ZIndex > container->Style()->ZIndex;
}

} // namespace

void TElement::MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex)
{
    THtDocument* doc = Document();
    if (!doc || !fStyle)
        return;
    TElementStyle& S = *fStyle;
    const bool ownPass = ZIndex == S.ZIndex;
    const THtDocument::TWalkFrame frame(*doc, this);

    if (Down) {
        const int32_t left = RealLeft();
        const int32_t top = RealTop();
        if ((S.Resize == erBoth || S.Resize == erHorizontal) && std::abs(left + OuterRect.Right - X) < GripReach &&
            Y >= top + OuterRect.Top && Y < top + OuterRect.Bottom) {
            Flags.set(efHSizeTracking);
            doc->SizingElement = this;
        }
        if ((S.Resize == erBoth || S.Resize == erVertical) && std::abs(top + OuterRect.Bottom - Y) < GripReach &&
            X >= left + OuterRect.Left && X < left + OuterRect.Right) {
            Flags.set(efVSizeTracking);
            doc->SizingElement = this;
        }
        if (Ignore || !HitTest(X, Y, false))
            return;
        if (ownPass && S.ApplyPseudoClass(pcActive, true))
            doc->SetChanged(true);
        if (!ForEachChild(*this, frame, [&](TElement* child) { child->MouseDown(X, Y, Down, Ignore, ZIndex); }))
            return;
        // The children came first, so the innermost draggable element wins.
        if (!doc->SizingElement && !doc->DragElement && Draggable(*this))
            BeginDrag(X, Y);
        return;
    }

    Flags.reset(efHSizeTracking);
    Flags.reset(efVSizeTracking);
    if (!ForEachChild(*this, frame, [&](TElement* child) { child->MouseDown(X, Y, Down, Ignore, ZIndex); }))
        return;
    if (ownPass && S.CurrentPC[pcActive]) {
        if (S.CurrentPC[pcHover] && !Flags[efDragMoved] && !Ignore) {
            doc->DoOnClick(this);
            if (frame.Broken())
                return; // the click's handler freed this element or replaced its page
        }
        S.ApplyPseudoClass(pcActive, false);
        doc->SetChanged(true);
        if (CoversBelow(*this))
            Ignore = true;
    }
    // Last: the drag's end may free the element.
    if (Flags[efDrag])
        EndDrag(X, Y);
}

void TElement::MouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    if (!HitTest(MousePos.X, MousePos.Y, false))
        return;
    THtDocument* doc = Document();
    if (!doc)
        return;
    const THtDocument::TWalkFrame frame(*doc, this);
    ForEachChild(*this, frame, [&](TElement* child) { child->MouseWheel(Shift, WheelDelta, MousePos); });
}

void TElement::FindElementAt(int32_t X, int32_t Y, TElement*& Result, const QString& CSSClass, const QString& Tag)
{
    if ((Tag.isEmpty() || THTMLNode::Tag() == Tag) && (CSSClass.isEmpty() || HasClass(CSSClass)) && HitTest(X, Y, false)) {
        const auto z = [](const TElement* E) { return E->Style() ? E->Style()->ZIndex : 0; };
        if (!Result || z(this) >= z(Result))
            Result = this;
    }
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->FindElementAt(X, Y, Result, CSSClass, Tag);
}
