// Positioned boxes and right-to-left mirroring.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/markup/graphics/rect_helpers.h"

using layout::Px;

namespace {

// The right and bottom padding edges of an absolute box's positioned ancestor, in the
// frame of that ancestor's content box, where the box's offsets are counted.
TPoint PaddingEdges(const TElement* P)
{
    const TElementStyle* s = P->Style();
    const int32_t right = P->BorderRect.Right - (s ? s->GetBorder(1)->W() : 0);
    const int32_t bottom = P->BorderRect.Bottom - (s ? s->GetBorder(2)->W() : 0);
    return {right - P->InnerRect.Left, bottom - P->InnerRect.Top};
}

} // namespace

// Absolute boxes are placed in their positioned ancestor's content box, right and bottom
// counted from its padding edges; fixed boxes by the document's drawing rectangle for
// right and bottom; sizes are kept.
void TElement::CalcPosition()
{
    if (!fStyle)
        return;
    const TElementStyle& s = *fStyle;
    switch (s.Position()) {
    case epRunning:
        MoveRectTo(OuterRect, 0, 0);
        CalcRects();
        return;
    case epRelative: // the offset was applied while laying out
        CalcRects();
        return;
    case epAbsolute:
    case epFixed:
        break;
    default:
        return;
    }
    const bool fixed = s.Position() == epFixed;
    const TElement* P = PositionedAncestor();
    const THtDocument* doc = Document();
    if (!s.Left().GetMeasureAuto())
        MoveRectTo(OuterRect, Px(s.Left()), OuterRect.Top);
    if (!s.Top().GetMeasureAuto())
        MoveRectTo(OuterRect, OuterRect.Left, Px(s.Top()));
    if (!s.Right().GetMeasureAuto()) {
        if (!s.Left().GetMeasureAuto()) {
            // Both offsets: the box keeps its left offset and spans to the right one, as
            // far as its min-width and max-width let it (its content took that width).
            CalcWidth = std::max(ClampWidth(P->CalcWidth - Px(s.Right()) - Px(s.Left())), 0);
            OuterRect.Right = OuterRect.Left + CalcWidth;
        } else {
            const int32_t right = fixed ? (doc ? doc->DrawRect.Right : 0) : PaddingEdges(P).X;
            MoveRectTo(OuterRect, right - CalcWidth - Px(s.Right()), OuterRect.Top);
        }
    }
    if (!s.Bottom().GetMeasureAuto()) {
        const int32_t bottom = fixed ? (doc ? doc->DrawRect.Bottom : 0) : PaddingEdges(P).Y;
        MoveRectTo(OuterRect, OuterRect.Left, bottom - CalcHeight - Px(s.Bottom()));
    }
    CalcRects();
}

void TElement::MirrorRTL(TFlow* Flow)
{
    if (!fStyle)
        return;
    const bool applies = fStyle->Direction == cdRTL && !IsOutOfFlow() && Container && Container->SelfFlow.get() == Flow;
    if (applies) {
        for (size_t i = 0; i < SelfRects.size(); ++i)
            if (const TLineInfo* line = Flow->FindLine(StartLine + int32_t(i)))
                SelfRects[i].Offset(line->Width - SelfRects[i].Width(), 0);
        // Boxes on lines of their own are placed by the line's alignment; moving their
        // outer box alone would only part it from its border box.
        const TDisplayStyle display = fStyle->Display();
        if (display == dsInline || display == dsInlineBlock) {
            const int32_t left = OuterRect.Left;
            OuterRect.Offset(-OuterRect.Width(), 0);
            if (const TLineInfo* line = Flow->FindLine(StartLine))
                OuterRect.Offset(line->Width, 0);
            // An inline-block's line rectangle follows its box.
            if (display == dsInlineBlock)
                fLeftOffset += OuterRect.Left - left;
        }
    }
    // Only the children of inline content share its container's flow.
    if (fStyle->Display() != dsInline)
        return;
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->MirrorRTL(Flow);
}
