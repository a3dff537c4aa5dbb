// Dragging an element: it rises above normal content, is painted displaced while the
// pointer moves it, and keeps its new place when the drag ends.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"

#include "platform/runtime/conversions.h"

namespace {

// Above normal content (0), floats (1) and positioned boxes (2).
constexpr int32_t DraggedZIndex = 3;

} // namespace

void TElement::BeginDrag(int32_t X, int32_t Y)
{
    THtDocument* doc = Document();
    if (!doc || !fStyle)
        return;
    Flags.set(efDrag);
    Flags.reset(efDragMoved);
    doc->DragPoint = {X, Y};
    doc->DragElement = this;
    // The cascade keeps the base's z-index as the least one.
    fStyle->SaveBase();
    fStyle->Base()->ZIndex = DraggedZIndex;
    NeedRare().fSavedPosition = fStyle->Position();
    if (Rare().fSavedPosition == epStatic || Rare().fSavedPosition == epInherit)
        fStyle->SetPosition(epRelative);
    SetStyleCalculated(false);
}

void TElement::EndDrag(int32_t X, int32_t Y)
{
    const bool moved = Flags[efDragMoved];
    Flags.reset(efDrag);
    Flags.reset(efDragMoved);
    THtDocument* doc = Document();
    if (!doc || !fStyle)
        return;
    TElementStyle& S = *fStyle;
    // A box in the flow has no offsets to keep: it goes back to its place.
    if (moved && Rare().fSavedPosition != epStatic && S.Position() != epStatic)
        AddCSS(QStringLiteral("left: ") + IntToStr(S.Left().MeasureToPixels() + doc->DragX) + QStringLiteral("px;") +
               QStringLiteral("top: ") + IntToStr(S.Top().MeasureToPixels() + doc->DragY) + QStringLiteral("px;"));
    if (moved && doc->OnElementDragEnd) {
        const uint32_t generation = doc->TreeGeneration();
        doc->OnElementDragEnd(this, TPoint{X, Y});
        // The host's handler may have replaced the tree, this element with it.
        if (doc->TreeGeneration() != generation)
            return;
    }
    doc->DragX = 0;
    doc->DragY = 0;
    if (TElementStyle* base = S.Base())
        base->ZIndex = 0;
    S.SetPosition(Rare().fSavedPosition);
    if (GetAttr(u"class") == u"group-tag")
        DropGroupTag(X, Y);
}
