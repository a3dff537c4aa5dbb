// An element's share of a mouse move: the drag, the resize, and hover with its events
// and the cursor.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"

#include "html/engine/dom/script_adapter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// How far the pointer travels from the press before a drag moves the box.
constexpr int32_t DragThreshold = 10;
// The width of a resize grip inside (and outside) a box's right or bottom edge.
constexpr int32_t GripWidth = 4;

int32_t Px(const TMeasure& m)
{
    return m.MeasureToPixels();
}

TCursor CursorOf(TElementCursor Cursor)
{
    switch (Cursor) {
    case ecCrossHair:
        return crCross;
    case ecPointer:
        return crHandPoint;
    case ecText:
        return crIBeam;
    default:
        return crDefault;
    }
}

bool ResizesWidth(const TElementStyle& S)
{
    return S.Resize == erBoth || S.Resize == erHorizontal;
}

bool ResizesHeight(const TElementStyle& S)
{
    return S.Resize == erBoth || S.Resize == erVertical;
}

} // namespace

bool TElement::MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex)
{
    THtDocument* doc = Document();
    if (!doc || !fStyle)
        return false;
    TElementStyle& S = *fStyle;

    // A drag moves once the pointer is far enough from the press. A point left of the
    // page (the pointer leaving the host) never moves it.
    if (Flags[efDrag] && X > 0 &&
        (Flags[efDragMoved] || std::abs(X - doc->DragPoint.X) > DragThreshold ||
         std::abs(Y - doc->DragPoint.Y) > DragThreshold)) {
        Flags.set(efDragMoved);
        const TElementStyle* base = std::as_const(S).Base();
        doc->DragX = X + (base ? Px(base->Left()) : 0) - doc->DragPoint.X;
        doc->DragY = Y + (base ? Px(base->Top()) : 0) - doc->DragPoint.Y;
        doc->NeedRepaint = true;
        return false;
    }

    // Resizing: the content box reaches to the pointer, both measured in document
    // coordinates.
    if (Flags[efHSizeTracking]) {
        int32_t w = std::max(X - BorderRect.Left - RealLeft() - Px(S.Padding()[1]) - Px(S.Padding()[3]), 1);
        // A jump to nearly nothing is a glitch of the pointer, not the user's width.
        if (Rare().FUserWidth != 0 && w < 10 && Rare().FUserWidth - w > 20)
            w = Rare().FUserWidth;
        SetUserWidth(w);
        SetStyleCalculated(false);
        doc->Cursor = crHSplit;
        doc->SetChanged(true);
        doc->NeedRecalc = true;
        doc->NeedRepaint = true;
        return false;
    }
    if (Flags[efVSizeTracking]) {
        NeedRare().FUserHeight = std::max(Y - BorderRect.Top - RealTop() - Px(S.Padding()[0]) - Px(S.Padding()[2]), 1);
        doc->Cursor = crVSplit;
        doc->NeedRecalc = true;
        doc->NeedRepaint = true;
        return false;
    }

    // The children first, the last (painted on top) first. A box that clips both axes
    // offers nothing outside itself.
    // A handler or script that replaced the tree may have freed this element: once the
    // generation moves on, nothing of it is read any more.
    const uint32_t generation = doc->TreeGeneration();
    const auto gone = [doc, generation] { return doc->TreeGeneration() != generation; };
    bool entered = false;
    const bool clips = S.OverflowX == eoHidden && S.OverflowY == eoHidden;
    if (!clips || HitTest(X, Y, true)) {
        bool handled = Handled;
        for (int32_t i = Count() - 1; i >= 0; --i) {
            if (i >= Count())
                continue; // a script took children away
            TElement* child = Element(i);
            if (child->Style() && child->Style()->Display() == dsNone)
                continue;
            const bool took = child->MouseMove(X, Y, State, handled, ZIndex);
            if (gone())
                return took;
            if (took) {
                entered = true;
                handled = true;
            }
        }
    }

    bool hit = false;
    if (!entered) {
        if (ZIndex != S.ZIndex)
            return false;
        hit = HitTest(X, Y, false);
        entered = hit && !Handled;
    }
    if (!entered) {
        // Under an element that took the move, the hover stays as it was.
        if (hit)
            return false;
        if (S.ApplyPseudoClass(pcHover, false)) {
            doc->SetChanged(true);
            const bool link = S.CurrentPC[pcLink];
            doc->DoElementExit(this);
            if (link && doc->OnURLExit && !gone())
                doc->OnURLExit(this);
        }
        return false;
    }

    bool enter = false;
    if (S.ApplyPseudoClass(pcHover, true)) {
        doc->SetChanged(true);
        enter = doc->OnURLEnter || doc->OnElementEnter || !GetAttr(u"onmouseover").isEmpty();
    }
    if (S.ElementCursor != ecAuto)
        doc->Cursor = CursorOf(S.ElementCursor);
    else if (S.CurrentPC[pcLink])
        doc->Cursor = crHandPoint;
    if (ResizesWidth(S) && (Flags[efHSizeTracking] || std::abs(RealLeft() + OuterRect.Right - X) <= GripWidth))
        doc->Cursor = crHSplit;
    if (ResizesHeight(S) && (Flags[efVSizeTracking] || std::abs(RealTop() + OuterRect.Bottom - Y) <= GripWidth))
        doc->Cursor = crVSplit;
    if (enter) {
        const bool link = S.CurrentPC[pcLink];
        doc->DoElementEnter(this);
        if (link && doc->OnURLEnter && !gone())
            doc->OnURLEnter(this);
        if (gone())
            return true;
    }
    const QString script = GetAttr(u"onmousemove");
    if (!script.isEmpty())
        if (THtScriptAdapter* adapter = doc->ScriptAdapter())
            adapter->Run(this, QStringLiteral("onmousemove"), script);
    return true;
}
