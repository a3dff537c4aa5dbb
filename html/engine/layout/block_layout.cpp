// Block layout: the dispatch by display, boxes with their trial and final sizes, the
// children laid out into an element's own flow, fixed sizes, margin collapsing,
// clearance, min/max clamps, out-of-flow bookkeeping and the scroll-bar ranges of
// scrolled boxes.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/child_ink_keep.h"
#include "html/engine/layout/child_prefetch.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/layout/overflow_data.h"
#include "html/markup/graphics/rect_helpers.h"
#include "html/markup/strings/prefetch.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

using layout::IsAbsoluteOrFixed;
using layout::IsFloat;
using layout::IsTextRun;
using layout::Px;
using layout::SizeOuterRect;

namespace {

bool IsBlockLevel(TDisplayStyle D)
{
    return D == dsBlock || D == dsListItem;
}

// The top margin an in-flow box gives up to the bottom margin of the box before it: its
// whole top margin when the previous box's bottom margin (text runs and inline or hidden
// siblings passed over) is at least as large, else nothing. A negative top margin is
// never given up: it pulls the box up over the margin before it, whatever that is.
int32_t CollapsibleTopMargin(const TElement* E)
{
    const TElementStyle* s = E->Style();
    if (s->Margin()[0].GetMeasureAuto() || Px(s->Margin()[0]) < 0)
        return 0;
    const TElement* prev = E->Previous();
    while (prev && (IsTextRun(prev) || !prev->Style() || prev->Style()->Display() == dsInline ||
                    prev->Style()->Display() == dsNone))
        prev = prev->Previous();
    if (!prev)
        return 0;
    const int32_t top = Px(s->Margin()[0]);
    return Px(prev->Style()->Margin()[2]) >= top ? top : 0;
}

// Whether an auto-width box in the flow is narrowed by its right offset. A relative box
// whose left is auto is moved left by its right offset instead.
bool NarrowedByRight(const TElementStyle& S)
{
    return !S.Right().GetMeasureAuto() && !(S.Position() == epRelative && S.Left().GetMeasureAuto());
}

// The least outer size of a box on one axis: the sum of its two margins when they add up
// to less than nothing (a box pulled past its own size by a negative margin keeps its
// border box), else 0.
int32_t LeastOuterSize(const TElementStyle* s, bool Vertical)
{
    const int32_t margins = Vertical ? s->MarginPixels(0, 2) : s->MarginPixels(1, 3);
    return std::min(margins, 0);
}

// Where a box whose line is aligned right or centred starts in its container.
void AlignBlock(TElement* E, THAlign Align)
{
    const int32_t free = E->Container->InnerRect.Width() - E->CalcWidth;
    if (Align == thRightJustify)
        MoveRectTo(E->OuterRect, free, E->OuterRect.Top);
    else if (Align == thCenter)
        MoveRectTo(E->OuterRect, std::max(free / 2, 0), E->OuterRect.Top);
}

// Auto horizontal margins: both centre the box in its container, the left one alone
// pushes it to the right edge; never to the left of the container.
void ApplyAutoMargins(TElement* E)
{
    const TElementStyle* s = E->Style();
    const bool left = s->Margin()[3].GetMeasureAuto();
    const bool right = s->Margin()[1].GetMeasureAuto();
    if (!left && !right)
        return;
    E->CalcRects();
    const int32_t free = E->Container->InnerRect.Width() - E->CalcWidth;
    if (left && right)
        E->OuterRect.Offset(std::max(free / 2, 0), 0);
    else if (left)
        E->OuterRect.Offset(std::max(free, 0), 0);
    E->CalcRects();
}

// Where an absolute or fixed box would have stood in the flow, where its offsets are
// auto: at the pen for a box that was inline-level, else at the start of the next line
// when the current one holds something.
TPoint StaticPosition(const TElement* E, const TFlow& Flow)
{
    if (Flow.IsLineStart())
        return {0, Flow.Y};
    if (E->Flags[efInlineLevelPositioned])
        return {std::max(Flow.X, 0), Flow.Y};
    return {0, Flow.Y + Flow.GetLine(Flow.Line)->Height};
}

// The size of an auto-sized box between its two set offsets: its container's content
// size (position relative) or its positioned ancestor's (absolute, fixed) less both
// offsets; false for other positions.
bool SizeBetweenOffsets(const TElement* E, bool Vertical, int32_t& Size)
{
    const TElementStyle& s = *E->Style();
    const TElement* base = s.Position() == epRelative ? E->Container
                           : IsAbsoluteOrFixed(&s)    ? E->PositionedAncestor()
                                                      : nullptr;
    if (!base)
        return false;
    Size = Vertical ? base->InnerHeight - Px(s.Top()) - Px(s.Bottom()) : base->InnerWidth - Px(s.Left()) - Px(s.Right());
    return true;
}

// The range of the scroll bars of a box with overflow scroll.
void UpdateScrollBars(TElement* E)
{
    const TElementStyle* s = E->Style();
    if (s->OverflowY == eoScroll && !E->Rare().OverflowData)
        E->NeedRare().OverflowData = std::make_unique<TOverflowData>(E);
    TOverflowData* data = E->Rare().OverflowData.get();
    if (!data)
        return;
    if (E->CalcHeight < E->ContentHeight && s->OverflowY == eoScroll) {
        data->VBar->SetRange(data->VBar->Min(), E->ContentHeight, E->CalcHeight);
        data->VBar->LargeChange = E->CalcHeight;
    }
    if (E->CalcWidth - data->VBar->Width < E->ContentWidth && s->OverflowX == eoScroll)
        data->HBar->SetRange(data->HBar->Min(), E->ContentWidth, E->CalcWidth);
}

} // namespace

namespace layout {

void LayoutPseudo(TElement* Pseudo)
{
    if (!Pseudo)
        return;
    Pseudo->UpdateContainer();
    if (TElement* c = Pseudo->Container)
        Pseudo->Calc(c->EnsureSelfFlow());
}

void EnlargeBody(const TElement* E)
{
    THtDocument* doc = E->Document();
    TElement* body = doc ? doc->BodyElement : nullptr;
    if (!body)
        return;
    body->ContentWidth = std::max(body->ContentWidth, E->RealLeft() + E->OuterRect.Right);
    body->ContentHeight = std::max(body->ContentHeight, E->RealTop() + E->OuterRect.Bottom);
}

namespace {

// Whether a length comes out the same at any width of the container and the viewport;
// Share: it may be a share of its base (see SteadyLengths).
bool SteadyLength(const TMeasure& M, bool Share)
{
    return !FollowsViewport(M) && (Share || !M.MeasureIsRelative());
}

bool SteadyBox(const TElementStyle& S)
{
    for (const std::array<TMeasure, 4>* sides : {&S.Margin(), &S.Padding()})
        for (const TMeasure& m : *sides)
            if (!SteadyLength(m, false))
                return false;
    return true;
}

bool InitialBoxSteady(const TElementStyle& S)
{
    static const bool steady = SteadyBox(S);
    return steady;
}

bool SteadyRareLengths(const TElementStyle& S)
{
    for (const TMeasure* m : {&S.Left(), &S.Top(), &S.Right(), &S.Bottom(), &S.MinHeight(), &S.MaxHeight(),
                              &S.MinWidth(), &S.MaxWidth(), &S.BorderSpacingX(), &S.BorderSpacingY()})
        if (!SteadyLength(*m, false))
            return false;
    return true;
}

} // namespace

// The lengths read below are the style's layout lengths, every one of them.
static_assert(TElementStyle::LayoutMeasureCount == 22);

bool SteadyLengths(const TElementStyle& S)
{
    // A font size that is a share of one following the viewport follows it too, and with
    // it every length in em.
    if (S.FontSizeFollowsViewport())
        return false;
    // Margins and paddings: a record shared between styles holds pixels and auto only (see
    // TElementStyle::ShareBox), and without a record they read as their initial values,
    // whose answer is worked out once.
    if (S.HasBox() ? !S.BoxShared() && !SteadyBox(S) : !InitialBoxSteady(S))
        return false;
    for (const TMeasure* m : {&S.Width, &S.Height, &S.LineHeight, &S.FontSize})
        if (!SteadyLength(*m, true))
            return false;
    // Styles without lengths of their own among the rare ones read one shared record,
    // whose answer is worked out once.
    if (S.HasLengths()) {
        if (!SteadyRareLengths(S))
            return false;
    } else {
        static const bool initialSteady = SteadyRareLengths(S);
        if (!initialSteady)
            return false;
    }
    if (const THtBorder* border = S.fBorder.get())
        for (const THtBorderStyle& side : border->B)
            if (side.Width.MeasureIsRelative())
                return false;
    return true;
}

} // namespace layout

void TElement::Calc(TFlow* Flow)
{
    // What an earlier layout kept of the reach of this subtree's paint no longer holds.
    Flags.reset(efContentInkKept).reset(efInkSettled).reset(efInkChildrenKept).reset(efInkChildrenLeft);
    if (Flow && fStyle && fStyle->Direction == cdRTL)
        Flow->RightToLeftSeen = true;
    if (!fStyle || fStyle->Display() == dsNone) {
        CalcWidth = 0;
        CalcHeight = 0;
        return;
    }
    UpdateContainer();
    if (!Container)
        Container = this; // the root of a tree without a document
    if (IsFloat(fStyle) || IsAbsoluteOrFixed(fStyle)) {
        if (fStyle->Display() != dsBlock) {
            // The box keeps block until its style is computed again; where its static
            // position lies depends on what it was.
            const TDisplayStyle was = fStyle->Display();
            SetFlag(efInlineLevelPositioned, IsAbsoluteOrFixed(fStyle) && (was == dsInline || was == dsInlineBlock));
            fStyle->SetDisplay(dsBlock);
            if (THtDocument* doc = Document())
                doc->TreeOrStylesChanged(); // see THtDocument::LayoutKeepStamp
        }
        if (IsFloat(fStyle))
            if (TElement* parent = Parent())
                parent->SetFlag(efHasFloatElements, true);
    }
    MinWidth = Px(fStyle->MinWidth());
    SetFlag(efSizeCalculated, false);
    // Line rectangles are an inline box's: a box that was inline at an earlier layout
    // keeps none, or hit tests and backgrounds would follow its old lines.
    if (fStyle->Display() != dsInline)
        SelfRects.clear();
    switch (fStyle->Display()) {
    case dsInline:
        CalcInline(Flow);
        break;
    case dsInlineBlock:
        CalcInlineBlock(Flow);
        break;
    case dsBlock:
    case dsTable:
    case dsTableRow:
    case dsTableCell:
    case dsListItem:
        CalcBlock(Flow);
        break;
    case dsNone:
        break;
    }
    layout::LayoutPseudo(After());
    if (fStyle->Display() != dsInline && typeid(*this) == typeid(TElement))
        KeepContentInk();
}

void TElement::CalcBlock(TFlow* Flow)
{
    const bool root = Container == this;
    const bool inFlow = !IsOutOfFlow();
    const bool floats = IsFloat(fStyle);
    const bool positioned = IsAbsoluteOrFixed(fStyle);
    THtDocument* doc = Document();
    if (doc)
        doc->MaxZIndex = std::max(doc->MaxZIndex, fStyle->ZIndex);

    // Trial size. A float starts unbounded (held to its flow's width below) and shrinks
    // to its content once that is laid out.
    if (!FixedWidth(CalcWidth)) {
        if (floats) {
            CalcWidth = 10000;
        } else {
            CalcWidth = root ? OuterRect.Width() : Container->InnerRect.Width();
            if (!positioned) {
                if (!fStyle->Left().GetMeasureAuto())
                    CalcWidth -= Px(fStyle->Left());
                if (NarrowedByRight(*fStyle))
                    CalcWidth -= Px(fStyle->Right());
            }
        }
    }
    if (!FixedHeight(CalcHeight))
        CalcHeight = floats ? 1000000 : Container->InnerRect.Height();

    int32_t collapsed = 0;
    if (!root) {
        if (inFlow && !Flow->IsLineStart())
            Flow->NextLine(true, true, this);
        if (inFlow) {
            collapsed = CollapsibleTopMargin(this);
            layout::ClearFloats(this, Flow, Px(fStyle->Margin()[0]) - collapsed);
        }
        if (positioned) {
            const TPoint at = StaticPosition(this, *Flow);
            MoveRectTo(OuterRect, at.X, at.Y);
        } else {
            MoveRectTo(OuterRect, 0, Flow->Y);
        }
        if (fStyle->Position() == epRelative) {
            const TPoint shift = layout::RelativeShift(*fStyle);
            OuterRect.Offset(shift.X, shift.Y);
        }
        if (!FixedWidth(CalcWidth))
            CalcWidth = std::min(CalcWidth, Flow->R.Width());
        // The content is laid out at the width min-width and max-width allow, so that
        // it wraps inside the box, not beyond it.
        CalcWidth = ClampWidth(CalcWidth);
        SizeOuterRect(this);
        if (inFlow) {
            OuterRect.Offset(0, -collapsed);
            CalcHeight -= collapsed;
        }
    }

    CalcRects();
    CalcInnerElements();
    auto reportWidth = [&] {
        if (!inFlow)
            return;
        Flow->ContentWidth = std::max(Flow->ContentWidth, InnerDeltaX() + ContentWidth + OuterDeltaX());
        Flow->WordWidth = std::max(Flow->WordWidth, WordWidth);
    };
    reportWidth();

    // Final width.
    const int32_t contentOuterWidth = InnerDeltaX() + ContentWidth + OuterDeltaX();
    if (positioned) {
        if (!FixedWidth(CalcWidth))
            CalcWidth = contentOuterWidth;
    } else if (FixedWidth(CalcWidth)) {
        reportWidth();
    } else if (floats || fStyle->Display() == dsTable) {
        CalcWidth = contentOuterWidth;
    } else {
        if (root)
            CalcWidth = std::max(CalcWidth, OuterRect.Width());
        else
            CalcWidth = std::min(CalcWidth, Container->InnerRect.Width());
        // Blocks inside a box being measured unbounded shrink to their own content.
        if (CalcWidth > 9000 || !inFlow)
            CalcWidth = contentOuterWidth;
    }
    CalcWidth = std::max(ClampWidth(CalcWidth), LeastOuterSize(fStyle, false));
    if (OuterRect.Width() != CalcWidth) {
        OuterRect.Right = OuterRect.Left + CalcWidth;
        CalcRects();
        CalcInnerElements();
        CalcWidth = OuterRect.Width();
    }
    // The narrowest width the box accepts is held by the same bounds, so that a declared
    // width beyond max-width does not widen the box's container.
    MinWidth = ClampWidth(MinWidth);

    ApplyAutoMargins(this);
    if (inFlow) {
        StartLine = Flow->Line;
        EndLine = Flow->Line;
        AdvanceX(Flow->X, std::max(CalcWidth, 0));
    }

    // Height, then its clamps (the width was clamped before the content was laid out).
    if (!FixedHeight(CalcHeight))
        CalcHeight = std::max(CalcHeight, InnerDeltaY() + ContentHeight + OuterDeltaY());
    if (!fStyle->MinHeight().GetMeasureAuto())
        CalcHeight = std::max(CalcHeight, Px(fStyle->MinHeight()));
    if (!fStyle->MaxHeight().GetMeasureAuto())
        CalcHeight = std::min(CalcHeight, Px(fStyle->MaxHeight()));
    // Arithmetic on margins, offsets and clamps can go below zero; no border box is
    // painted or allocated with a negative size. Negative margins may make the outer
    // size negative: the border box keeps its own size and the margins pull it across.
    CalcWidth = std::max(CalcWidth, LeastOuterSize(fStyle, false));
    CalcHeight = std::max(CalcHeight, LeastOuterSize(fStyle, true));
    SizeOuterRect(this);

    if (!root) {
        if (floats) {
            layout::PlaceFloat(this, Flow);
        } else if (!positioned) {
            // A running box is out of flow and owns no line: it leaves the lines alone.
            if (inFlow && StartLine >= 0 && StartLine < Flow->LineCount()) {
                TLineInfo* line = Flow->GetLine(StartLine);
                line->Height = std::max(CalcHeight - collapsed, 0);
                if (SelfFlow)
                    line->Width = SelfFlow->ContentWidth;
                AlignBlock(this, line->Align);
            }
            SizeOuterRect(this);
            if (inFlow)
                Flow->NextLine(true, false, this);
        }
    }

    CalcRects();
    if (SelfFlow)
        SelfFlow->R = InnerRect;

    // Out-of-flow bookkeeping.
    if (positioned) {
        CalcPosition();
        if (fStyle->Position() == epFixed) {
            if (doc)
                doc->HasFixedAttachment = true;
        } else if (Container->Flags[efSizeCalculated] && !InFixedBox()) {
            layout::EnlargeBody(this);
        }
    } else if (!inFlow && !root) {
        Container->ContentWidth = std::max(Container->ContentWidth, OuterRect.Right);
        Container->ContentHeight = std::max(Container->ContentHeight, OuterRect.Bottom);
    }

    // Absolute and fixed children are placed again now that this box's size is final.
    // The children's layout tells when there are none: a long box's children would be
    // read back from memory for nothing, and a box whose lines were kept would read
    // children its layout did not touch.
    SetFlag(efSizeCalculated, true);
    for (int32_t i = 0; !Flags[efNoPositionedChildren] && i < Count(); ++i) {
        TElement* child = Element(i);
        if (!IsAbsoluteOrFixed(child->Style()) || child->Style()->Display() == dsNone)
            continue;
        child->CalcPosition();
        if (!child->InFixedBox())
            layout::EnlargeBody(child);
    }

    UpdateScrollBars(this);
}

void TElement::CalcInnerElements()
{
    if (Count() == 0) {
        if (SelfFlow && SelfFlow->Kept)
            SelfFlow->Kept->Taken = false; // lines kept while there were children
        if (Before() || After()) {
            // The pseudo-elements' flow starts afresh on every pass like any other.
            TFlow* F = EnsureSelfFlow();
            F->R = InnerRect;
            F->Reset(true);
        }
        layout::LayoutPseudo(Before());
        if (fStyle && fStyle->Width.GetMeasureAuto())
            CalcWidth = InnerDeltaX() + OuterDeltaX();
        if (fStyle && fStyle->Height.GetMeasureAuto())
            CalcHeight = InnerDeltaY() + OuterDeltaY();
        return;
    }
    TFlow* F = EnsureSelfFlow();
    F->R = InnerRect;
    InnerWidth = InnerRect.Width();
    InnerHeight = InnerRect.Height();
    ContentWidth = 0;
    ContentHeight = 0;
    bool mirrors = false;
    int32_t childMinWidth = 0;
    if (layout::TakeKeptLines(*this, *F)) {
        SetFlag(efNoPositionedChildren, true); // the lines hold inline content only
        childMinWidth = F->Kept->ChildMinWidth;
    } else {
        mirrors = LayOutChildren(*F, childMinWidth);
    }
    MinWidth = std::max(MinWidth, childMinWidth);

    const TDisplayStyle display = fStyle ? fStyle->Display() : dsInline;
    // A trailing empty line adds no height to a block.
    if (IsBlockLevel(display) && F->IsLineStart())
        F->GetLine(F->Line)->Height = 0;
    // The last line makes room for every float of this box in its band (closed in the
    // box's own name, it would leave out the box's floats and run over them).
    F->NextLine(true, true, nullptr);

    ContentWidth = std::max(ContentWidth, F->ContentWidth);
    ContentHeight = std::max(ContentHeight, F->Y);
    WordWidth = F->WordWidth;
    if (!FixedWidth(CalcWidth)) {
        if (!IsBlockLevel(display) || IsOutOfFlow())
            CalcWidth = OuterDeltaX() + F->ContentWidth + InnerDeltaX();
        else
            CalcWidth = std::max(Container->InnerRect.Width(), InnerDeltaX() + MinWidth + OuterDeltaX());
    }
    if (!FixedHeight(CalcHeight))
        CalcHeight = OuterDeltaY() + F->Height + InnerDeltaY();

    if (mirrors)
        for (int32_t i = 0; i < Count(); ++i)
            Element(i)->MirrorRTL(F);
}

void TElement::PrefetchForLayout() const
{
    // The style's lengths and keywords fill it from end to end.
    if (fStyle)
        PrefetchBytes(fStyle, sizeof(TElementStyle));
    if (SelfFlow)
        PrefetchBytes(SelfFlow.get(), sizeof(TFlow));
}

void TElement::PrefetchChildrenForLayout() const
{
    const int32_t count = fNodes.Count();
    if (count == 1)
        PrefetchBytes(fNodes.Items(0), PrefetchBytesOfObject);
    else if (count > 1)
        PrefetchBytes(fNodes.begin(), sizeof(THTMLNode*) * size_t(std::min(count, 16)));
}

bool TElement::LayOutChildren(TFlow& F, int32_t& ChildMinWidth)
{
    // A box laid out before (its flow holds lines from then; painting keeps them) finds
    // its children as its last layout left them and reads little more of each: that walk
    // waits on memory, and the children are asked for ahead. A first layout measures
    // every child, which gives the memory time enough, and asking ahead would only cost
    // its instructions.
    const bool laidOutBefore = F.Height > 0 || F.LineCount() > 1;
    F.Reset(true);
    F.GetLine(0)->Align = fStyle ? fStyle->Align() : thLeftJustify;
    layout::LayoutPseudo(Before());
    // The reach of each child's paint is measured right after its layout, while it is
    // still in the cache.
    TChildInkKeep ink(*this);
    bool positioned = false;
    std::optional<layout::TChildPrefetch> prefetch;
    if (laidOutBefore)
        prefetch.emplace(*this);
    for (int32_t i = 0; i < Count(); ++i) {
        if (prefetch)
            prefetch->Before(i);
        TElement* child = Element(i);
        child->Calc(&F);
        ink.Add(*child, i);
        const TElementStyle* cs = child->Style();
        if (IsAbsoluteOrFixed(cs) && cs->Display() != dsNone)
            positioned = true;
        if (IsTextRun(child) || !cs ||
            (cs->Display() != dsNone && cs->Position() != epAbsolute && cs->Position() != epFixed &&
             cs->Position() != epRunning)) {
            ChildMinWidth = std::max(ChildMinWidth, child->MinWidth);
            F.ContentWidth = std::max(F.ContentWidth, child->MinWidth);
        }
    }
    ink.Close();
    SetFlag(efNoPositionedChildren, !positioned);
    layout::KeepLines(*this, F, ChildMinWidth);
    // Mirroring after the children moves right-to-left boxes and runs only (looking inside
    // inline boxes). Most boxes lay out none and are not walked again: in a long container
    // that walk would read every child back from memory.
    return F.RightToLeftSeen;
}

bool TElement::FixedWidth(int32_t& W)
{
    if (Rare().FUserWidth != 0) {
        W = InnerDeltaX() + Rare().FUserWidth + OuterDeltaX();
        MinWidth = W;
        return true;
    }
    if (!fStyle)
        return false;
    const TElementStyle& s = *fStyle;
    const TElementPosition position = s.Position();
    const bool positioned = IsAbsoluteOrFixed(fStyle);
    if (s.Width.GetMeasureAuto()) {
        if (s.Left().GetMeasureAuto() || s.Right().GetMeasureAuto()) {
            if (!IsBlockLevel(s.Display()) || IsFloat(fStyle) || positioned)
                return false;
            if (Container != this) {
                W = std::max(Container->InnerWidth, MinWidth);
                if (position == epStatic || position == epRelative) {
                    if (!s.Left().GetMeasureAuto())
                        W -= Px(s.Left());
                    if (NarrowedByRight(s))
                        W -= Px(s.Right());
                }
            }
            return DeclaredWidth() <= 10000;
        }
        return SizeBetweenOffsets(this, false, W);
    }
    fStyle->Width.SetBase(positioned ? mbPositionedWidth : mbContainerWidth);
    W = Px(s.Width) + InnerDeltaX() + OuterDeltaX();
    const TMeasureUnit unit = s.Width.fMUnit;
    if (unit != muPercent && unit != muVW && unit != muVH)
        MinWidth = W;
    return true;
}

int32_t TElement::ClampWidth(int32_t W) const
{
    // Without rare lengths the style has neither a minimum nor a maximum width.
    if (!fStyle || !fStyle->HasLengths())
        return W;
    const int32_t deltas = InnerDeltaX() + OuterDeltaX();
    if (!fStyle->MinWidth().GetMeasureAuto())
        W = std::max(W, Px(fStyle->MinWidth()) + deltas);
    if (!fStyle->MaxWidth().GetMeasureAuto())
        W = std::min(W, Px(fStyle->MaxWidth()) + deltas);
    return W;
}

bool TElement::FixedHeight(int32_t& H)
{
    if (Rare().FUserHeight != 0) {
        H = InnerDeltaY() + Rare().FUserHeight + OuterDeltaY();
        return true;
    }
    if (!fStyle)
        return false;
    const TElementStyle& s = *fStyle;
    const bool positioned = IsAbsoluteOrFixed(fStyle);
    if (s.Height.GetMeasureAuto()) {
        if (s.Top().GetMeasureAuto() || s.Bottom().GetMeasureAuto())
            return false;
        return SizeBetweenOffsets(this, true, H);
    }
    fStyle->Height.SetBase(positioned ? mbPositionedHeight : mbContainerHeight);
    H = Px(s.Height) + InnerDeltaY() + OuterDeltaY();
    return true;
}
