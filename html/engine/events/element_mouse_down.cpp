// An element's share of a press or release, of the wheel, and the search for the
// element under a point.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"

#include <cstdlib>

namespace {

// A press this close to a box's right or bottom outer edge grips it for resizing.
constexpr int32_t GripReach = 5;

// Calls Visit for each child in order. A child may leave the tree while it is visited
// (a drag's end can free it): the walk then goes on with the child that took its place
// and never touches the one that left.
template <class F>
void ForEachChild(TElement& E, F Visit)
{
    for (int32_t i = 0; i < E.Count();) {
        TElement* child = E.Element(i);
        Visit(child);
        if (i < E.Count() && E.Element(i) == child)
            ++i;
    }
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
        ForEachChild(*this, [&](TElement* child) { child->MouseDown(X, Y, Down, Ignore, ZIndex); });
        // The children came first, so the innermost draggable element wins.
        if (!doc->SizingElement && !doc->DragElement && Draggable(*this))
            BeginDrag(X, Y);
        return;
    }

    Flags.reset(efHSizeTracking);
    Flags.reset(efVSizeTracking);
    ForEachChild(*this, [&](TElement* child) { child->MouseDown(X, Y, Down, Ignore, ZIndex); });
    if (ownPass && S.CurrentPC[pcActive]) {
        if (S.CurrentPC[pcHover] && !Flags[efDragMoved] && !Ignore)
            doc->DoOnClick(this);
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
    ForEachChild(*this, [&](TElement* child) { child->MouseWheel(Shift, WheelDelta, MousePos); });
}

void TElement::FindElementAt(int32_t X, int32_t Y, TElement*& Result, const QString& CSSClass, const QString& Tag)
{
    if ((Tag.isEmpty() || fTag == Tag) && (CSSClass.isEmpty() || HasClass(CSSClass)) && HitTest(X, Y, false)) {
        const auto z = [](const TElement* E) { return E->Style() ? E->Style()->ZIndex : 0; };
        if (!Result || z(this) >= z(Result))
            Result = this;
    }
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->FindElementAt(X, Y, Result, CSSClass, Tag);
}
