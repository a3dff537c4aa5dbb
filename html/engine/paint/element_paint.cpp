// Element painting: one element in one z-index pass. The box and its decorations are
// painted in the element's own pass, its content in every pass at or above it; CSS
// translations and rotations apply to the own pass; paged output records where each
// flow resumes on the next page.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/layout/overflow_data.h"
#include "html/engine/paint/page_layers.h"
#include "html/engine/paint/box_decorations.h"
#include "html/engine/paint/ink_bounds.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/on_exit.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <typeinfo>

namespace {

bool IsPaged(const TElement& E)
{
    const THtDocument* doc = E.Document();
    return doc && doc->Surface && doc->Surface->Paged();
}

// Whether the page end breaks the element's content: on pages, but not in a running box,
// which stands whole at the paper's edge of every page.
bool BreaksAtPageEnd(const TElement& E)
{
    return IsPaged(E) && !E.InRunningBox();
}

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

// The first line of Flow not printed when a page end stopped it on the way to Line: the
// flow's current line when that is the one refused (the flow had reached the line
// already), else the line after the last one it reached.
int32_t FirstUnprintedLine(const TFlow& Flow, int32_t Line)
{
    return Flow.Line < Line ? Flow.Line + 1 : Flow.Line;
}

// Steps the container's flow to the element's first line. When a page end stops the flow
// first, the element is left for the next page: false.
bool ReachFirstLine(TElement& E, TFlow* Flow)
{
    if (!Flow || Flow->GotoLine(E.StartLine, &E))
        return true;
    E.SetFlag(efCompletelyDrawn, false);
    Flow->StopAt(FirstUnprintedLine(*Flow, E.StartLine));
    return false;
}

// Whether the element starts on the page above surface y Stop.
bool StartsAbove(const TElement& E, int32_t Stop)
{
    if (E.OwnsStyle())
        return E.SurfaceTop() + E.OuterRect.Top < Stop;
    return !E.SelfRects.empty() && E.SurfaceTop() + E.SelfRects.front().Top < Stop;
}

// The flow the walk of the page hands to E: its parent's, or the one an inline parent
// passes on.
TFlow* FlowFor(TElement& E)
{
    for (TElement* p = E.Parent(); p; p = p->Parent())
        if (!p->Style() || p->Style()->Display() != dsInline)
            return p->EnsureSelfFlow();
    return nullptr;
}

// Paged output: the page leaves Box for the next one. The absolute boxes inside it stand
// where their offsets put them, which may lie on this page or an earlier one although the
// walk reaches their place in the tree later: those that start above the highest content
// left for the next page are drawn now, and go on on the next page as any box does when
// the page end cuts them.
void DrawAbsoluteBoxesIn(TElement& Box, TCanvas* Canvas, int32_t ZIndex)
{
    THtDocument* doc = Box.Document();
    if (!doc)
        return;
    for (int32_t i = 0; i < Box.Count(); ++i) {
        TElement* child = Box.Element(i);
        if (!child || !child->OwnsStyle() || !child->Style() || child->Style()->Display() == dsNone)
            continue;
        if (!layout::IsAbsoluteOrFixed(child->Style())) {
            DrawAbsoluteBoxesIn(*child, Canvas, ZIndex);
            continue;
        }
        if (!StartsAbove(*child, doc->PageStop))
            continue;
        const TPageLayers::TScope layer(TPageLayers::Painting(), *child);
        child->Draw(Canvas, FlowFor(*child), ZIndex);
    }
}

// The view in the frame of a container's content, for passing by the children whose
// paint cannot reach it.
class TInkView
{
public:
    // Children are passed by only on screen (pages are painted whole), with the reach of
    // their paint known, outside drags and transforms (which move painting away from the
    // boxes layout placed), and inside plain boxes (other kinds lay out while painting).
    static std::optional<TInkView> Of(const TElement& Container)
    {
        const THtDocument* doc = Container.Document();
        const TSurface* S = doc ? doc->Surface.get() : nullptr;
        if (!S || S->Paged() || S->ClipRect.width < 0 || !doc->InkBoundsValid || doc->DragElement ||
            doc->TransformsApplied != 0)
            return std::nullopt;
        if (&Container != doc && typeid(Container) != typeid(TElement))
            return std::nullopt;
        TInkView view;
        view.fTop = double(S->ClipRect.Top);
        view.fBottom = double(S->ClipRect.Top) + double(S->ClipRect.height);
        if (Container.Count() >= InkIndexedChildren && doc->InkIndex) {
            const auto found = doc->InkIndex->Children.find(&Container);
            if (found != doc->InkIndex->Children.end() && int32_t(found->second.MaxBottom.size()) == Container.Count())
                view.fIndex = &found->second;
        }
        return view;
    }

    // Whether painting Child (one painting may pass by) can touch the view.
    bool Sees(const TElement& Child)
    {
        if (Child.InkTop > Child.InkBottom)
            return false;
        return Reaches(Child.InkTop, Child.InkBottom, Child);
    }

    // The children from First on and before Last can touch the view; the rest cannot.
    void Narrow(const TElement& Container, int32_t& First, int32_t& Last)
    {
        if (!fIndex || fIndex->Origin < 0)
            return;
        const double origin = Origin(*Container.Element(fIndex->Origin));
        const auto& bottoms = fIndex->MaxBottom;
        const auto& tops = fIndex->MinTop;
        First = int32_t(std::partition_point(bottoms.begin(), bottoms.end(),
                                             [&](int32_t b) { return b != INT32_MAX && origin + b < fTop; }) -
                        bottoms.begin());
        Last = int32_t(std::partition_point(tops.begin(), tops.end(),
                                            [&](int32_t t) { return t == INT32_MIN || origin + t <= fBottom; }) -
                       tops.begin());
        Last = std::max(Last, First);
    }

private:
    const TChildInk* fIndex = nullptr;
    double fTop = 0;
    double fBottom = 0;
    std::optional<double> fOrigin;

    // The surface y of the container's content frame, read once from a child placed in it.
    double Origin(const TElement& Child)
    {
        if (!fOrigin)
            fOrigin = double(Child.SurfaceTop());
        return *fOrigin;
    }

    bool Reaches(int32_t Top, int32_t Bottom, const TElement& Child)
    {
        const double origin = Origin(Child);
        return origin + Top <= fBottom && fTop <= origin + Bottom;
    }
};

} // namespace

// --- Small accessors ---

TElement* TElement::ChildAt(int32_t Index) const
{
    return Index >= 0 && Index < Count() ? Element(Index) : nullptr;
}

TRect TElement::ScaleRect(const TRect& R) const
{
    const THtDocument* doc = Document();
    const double scale = doc && doc->Surface ? doc->Surface->ScaleFactor() : 1.0;
    if (scale == 1)
        return R;
    const auto scaled = [scale](int32_t v) { return int32_t(RoundHalfAway(v * scale)); };
    return Rect(scaled(R.Left), scaled(R.Top), scaled(R.Right), scaled(R.Bottom));
}

TRect TElement::DocRectToCanvas(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) const
{
    return Rect(SurfaceX(Left), SurfaceY(Top), SurfaceX(Right), SurfaceY(Bottom));
}

// --- One element in one pass ---

void TElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    Flags.set(efCompletelyDrawn);
    if (!fStyle || fStyle->Display() == dsNone)
        return;
    Flags.set(efDrawed);
    const bool paged = IsPaged(*this);
    const bool running = fStyle->Position() == epRunning;
    if (running && !paged)
        return;
    const auto drawPseudo = [Canvas, ZIndex](TElement* pseudo) {
        if (pseudo && pseudo->Container)
            pseudo->Draw(Canvas, pseudo->Container->EnsureSelfFlow(), ZIndex);
    };
    // A running header or footer stands in the page's margin, outside the band that
    // clips the rest of the page.
    std::optional<TClipScope> pageClip;
    if (running) {
        const THtDocument* doc = Document();
        const TSurface* S = doc ? doc->Surface.get() : nullptr;
        if (S && S->G && S->Pages) {
            pageClip.emplace(*S->G);
            const THtPage* page = S->Pages->CurrentPage;
            const float width = float(page ? page->Width : S->Pages->PageWidth);
            const float height = float(CurrentPageHeight(S));
            S->G->SetClip(TGPRectF{0, 0, width, height}, CombineModeReplace);
        }
    }
    drawPseudo(Before());
    {
        const bool own = ZIndex == fStyle->ZIndex;
        if (own)
            ApplyTransform();
        const TOnExit reset([this, own] {
            if (own)
                ResetTransform();
        });
        switch (fStyle->Display()) {
        case dsInline:
            DrawInline(Canvas, Flow, ZIndex);
            break;
        case dsBlock:
        case dsInlineBlock:
        case dsTableRow:
        case dsTableCell:
            DrawBlock(Canvas, Flow, ZIndex);
            break;
        case dsTable:
            DrawTable(Canvas, Flow, ZIndex);
            break;
        case dsListItem:
            DrawListItem(Canvas, Flow, ZIndex);
            break;
        default:
            break;
        }
        if (paged && SelfFlow) {
            if (running)
                SelfFlow->FirstLinetoPrint = 0; // running elements repeat on every page
            else if (Flags[efCompletelyDrawn])
                SelfFlow->FirstLinetoPrint = SelfFlow->LineCount() + 1;
        }
    }
    drawPseudo(After());
}

// --- Transforms ---

namespace {

// Puts the element's CSS translation or rotation on the graphics (On) or takes exactly
// that off again (so that transforms of outer elements painted in the same pass stay in
// force). Only translations and rotations are painted; translateZ, skew, scale and
// matrix leave the drawing as it is.
void MoveByTransform(TElement& E, bool On)
{
    TTransform* T = E.Style() ? E.Style()->Transform() : nullptr;
    TSurface* S = T ? PaintSurface(E) : nullptr;
    if (!S)
        return;
    const float sign = On ? 1 : -1;
    if (THtDocument* doc = E.Document())
        doc->TransformsApplied += On ? 1 : -1;
    switch (T->TranslateType) {
    case ttTranslate:
    case ttTranslateX:
    case ttTranslateY:
    case ttTranslate3d:
        S->G->TranslateTransform(sign * T->X(0), sign * T->Y(0));
        break;
    case ttRotate:
        // Surface coordinates count from the centre of the box while it is rotated.
        if (On) {
            T->SaveDX = E.SurfaceLeft() + E.OuterRect.Left + E.OuterRect.Width() / 2;
            T->SaveDY = E.SurfaceTop() + E.OuterRect.Top + E.OuterRect.Height() / 2;
            S->G->TranslateTransform(float(T->SaveDX), float(T->SaveDY));
        } else {
            S->G->RotateTransform(-T->TR.fValue);
        }
        S->OffsetX += int32_t(sign) * T->SaveDX;
        S->OffsetY += int32_t(sign) * T->SaveDY;
        S->ClipRect.Left -= sign * float(T->SaveDX);
        S->ClipRect.Top -= sign * float(T->SaveDY);
        if (On)
            S->G->RotateTransform(T->TR.fValue);
        else
            S->G->TranslateTransform(-float(T->SaveDX), -float(T->SaveDY));
        break;
    default:
        break;
    }
}

} // namespace

void TElement::ApplyTransform()
{
    MoveByTransform(*this, true);
}

void TElement::ResetTransform()
{
    MoveByTransform(*this, false);
}

// --- Boxes ---

void TElement::DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    THtDocument* doc = Document();
    const bool paged = BreaksAtPageEnd(*this);
    const bool inFlow = !IsOutOfFlow();
    const TDisplayStyle display = fStyle->Display();
    const int32_t pageHeight = paged ? CurrentPageHeight(doc->Surface.get()) : 0;
    if (inFlow && paged && Flow) {
        if (TakeBreakBefore(Canvas, Flow, ZIndex))
            return;
        // A box that would cross the end of the page's band, and fits in a band, moves on.
        const TRect band = doc->PageBand();
        if (fStyle->PageBreakInside == pbAvoid && SurfaceTop() + OuterRect.Bottom > band.Bottom &&
            !Flags[efPBINsideProcessed] && OuterRect.Height() <= band.Height() && doc->PagePrinted) {
            Flags.set(efPBINsideProcessed);
            doc->PageForcedBreak = true;
            Flags.reset(efCompletelyDrawn);
            Flow->StopAt(StartLine); // the box starts the next page
            DrawAbsoluteBoxesIn(*this, Canvas, ZIndex);
            return;
        }
    }
    if (inFlow && !ReachFirstLine(*this, Flow)) {
        if (paged)
            DrawAbsoluteBoxesIn(*this, Canvas, ZIndex);
        return;
    }

    const bool own = ZIndex == fStyle->ZIndex;
    if (own) {
        if (display == dsInlineBlock) {
            // An inline-block takes its place from its line at every paint.
            BorderRect = Rects(0);
            const int32_t width = OuterRect.Width(), height = OuterRect.Height();
            OuterRect.Left = BorderRect.Left - Px(fStyle->Margin()[3]);
            OuterRect.Top = BorderRect.Top - Px(fStyle->Margin()[0]);
            OuterRect.Right = OuterRect.Left + width;
            OuterRect.Bottom = OuterRect.Top + height;
            CalcRects();
        }
        // A cell without a background shows its row's.
        TElementBackground* background = fStyle->BackgroundPresent() ? fStyle->fBackground.get() : nullptr;
        if (!background && display == dsTableCell) {
            TElementStyle* rowStyle = Parent() ? Parent()->Style() : nullptr;
            if (rowStyle && rowStyle->Display() == dsTableRow && rowStyle->BackgroundPresent())
                background = rowStyle->fBackground.get();
        }
        if (display == dsTableRow)
            background = nullptr; // rows show through their cells
        const bool decorated = background || !fStyle->NoShadow() || fStyle->BorderPresent();
        if (decorated && InView()) {
            DrawShadow(Canvas);
            if (background)
                DrawBackground(Canvas, *background);
            DrawBorder();
        }
    }

    if (ZIndex >= fStyle->ZIndex) {
        const bool clips = fStyle->OverflowY == eoHidden || fStyle->OverflowY == eoScroll;
        if (!clips || BorderRect.Height() > 0) {
            std::optional<TClipScope> clip;
            TSurface* S = clips ? PaintSurface(*this) : nullptr;
            if (S) {
                clip.emplace(*S->G);
                S->G->SetClip(PixelRectF(OnSurface(*this, BorderRect)), CombineModeIntersect);
            }
            DrawInnerElements(Canvas, Flow, ZIndex);
        }
    }

    if (own) {
        if (Rare().OverflowData)
            Rare().OverflowData->Updatepos();
        BlurContentBox(Canvas);
        if (Flags[efDesignerSelected])
            DrawSelectionOutline();
        else if (display == dsTableCell && doc && doc->DesignerGrid && fStyle->GetBorder(0)->LineStyle == lsNone)
            DrawDesignerGrid();
        if (fStyle->BoxReflect().Position != brNone)
            DrawBoxReflect(Canvas);
    }

    if (display == dsInlineBlock && inFlow && Flow)
        AdvanceX(Flow->X, CalcWidth);
    if (own && inFlow && Flow && Parent() && display != dsInlineBlock && display != dsTableRow &&
        display != dsTableCell && Flags[efCompletelyDrawn])
        Flow->NextLine(false, true, nullptr);

    if (paged) {
        // A box with nothing inside to break between goes on on the next page when the page
        // end cuts it, rather than losing the rest.
        if (Flags[efCompletelyDrawn] && inFlow && Flow && display == dsBlock && Count() == 0 && doc &&
            doc != this && SurfaceTop() + BorderRect.Bottom > doc->PageBottom()) {
            Flags.reset(efCompletelyDrawn);
            doc->PageStopsAt(doc->PageBottom()); // the next page shows the rest
        }
        if (Flags[efCompletelyDrawn] && SelfFlow && RealTop() + OuterRect.Bottom < pageHeight)
            SelfFlow->FirstLinetoPrint = SelfFlow->LineCount() + 1;
        TakeBreakAfter();
    }
}

bool TElement::TakeBreakBefore(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    // A break is taken once, and only below content of this page: a box at the top of a
    // page (the first of the document, or the first after a break) starts it.
    if (fStyle->PageBreakBefore != pbAlways || Flags[efPBBeforeProcessed])
        return false;
    Flags.set(efPBBeforeProcessed);
    THtDocument* doc = Document();
    if (!doc || !doc->PagePrinted)
        return false;
    doc->PageForcedBreak = true;
    Flags.reset(efCompletelyDrawn);
    Flow->StopAt(StartLine); // the box starts the next page
    DrawAbsoluteBoxesIn(*this, Canvas, ZIndex);
    return true;
}

void TElement::TakeBreakAfter()
{
    if (!Flags[efCompletelyDrawn] || fStyle->PageBreakAfter != pbAlways || Flags[efPBAfterProcessed])
        return;
    Flags.reset(efCompletelyDrawn);
    Flags.set(efPBAfterProcessed); // the next content starts a new page
    if (SelfFlow) // all of it is printed, whatever the next page takes up again
        SelfFlow->FirstLinetoPrint = SelfFlow->LineCount() + 1;
    if (THtDocument* doc = Document()) {
        doc->PageForcedBreak = true;
        doc->PageStopsAt(SurfaceTop() + OuterRect.Bottom);
    }
}

void TElement::DrawInline(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (!Flow)
        return;
    if (!Flow->GotoLine(StartLine, this)) {
        if (StartLine >= 0 && StartLine < Flow->LineCount()) {
            Flags.reset(efCompletelyDrawn);
            Flow->StopAt(FirstUnprintedLine(*Flow, StartLine));
        }
        return;
    }
    if (ZIndex == fStyle->ZIndex) {
        DrawBackground(Canvas);
        DrawBorder();
        if (Flags[efDesignerSelected])
            DrawSelectionOutline();
    }
    AdvanceX(Flow->X, LeftDelta());
    DrawInnerElements(Canvas, Flow, ZIndex);
    AdvanceX(Flow->X, RightDelta());
}

void TElement::DrawListItem(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const bool inFlow = !IsOutOfFlow();
    if (inFlow && !ReachFirstLine(*this, Flow))
        return;
    const bool own = ZIndex == fStyle->ZIndex;
    if (own) {
        BlurContentBox(Canvas);
        DrawBackground(Canvas);
        DrawBorder();
    }
    if (ZIndex >= fStyle->ZIndex) {
        if (fStyle->ListStyleType == lstNone) {
            DrawInnerElements(Canvas, Flow, ZIndex);
        } else {
            TSurface* S = PaintSurface(*this);
            if (own && S) {
                // Every list style draws the same filled disc at the start of the first line,
                // in the colour the item's text is painted in.
                TRect Q = OnSurface(*this, InnerRect);
                if (fStyle->Direction == cdRTL)
                    Q.Left = SurfaceLeft() + InnerRect.Right - 5;
                const TLineInfo* first = SelfFlow ? SelfFlow->FindLine(0) : nullptr;
                const int32_t e = first && first->Height > 0 ? first->Height / 2
                                                             : int32_t(RoundHalfAway(Q.Height() / 2.0));
                if (S->InView(TSRect{float(Q.Left), float(Q.Top), float(Q.Width()), float(Q.Height())}))
                    S->G->FillEllipse(*S->GetBrush(ColorWithOpacity(fStyle->CurrentColor(), fStyle->Opacity())),
                                      PixelRectF(Bounds(Q.Left, Q.Top + e - 3, 5, 5)));
            }
            // The content leaves room for the marker.
            AdvanceX(InnerRect.Left, 10);
            const TOnExit back([this] { AdvanceX(InnerRect.Left, -10); });
            DrawInnerElements(Canvas, Flow, ZIndex);
        }
    }
    if (own && inFlow && Flow)
        Flow->NextLine(false, true, nullptr);
}

void TElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (Count() == 0)
        return;
    const bool inlineBox = fStyle && fStyle->Display() == dsInline;
    TFlow* flow = Flow;
    if (!inlineBox) {
        flow = EnsureSelfFlow();
        flow->Reset(false);
        if (fStyle && fStyle->Display() == dsTableCell) {
            // Cells place their content by their vertical alignment.
            int32_t a = 0;
            if (fStyle->VAlign == vaBaseLine || fStyle->VAlign == vaMiddle)
                a = (InnerHeight - flow->Height) / 2;
            else if (fStyle->VAlign == vaBottom)
                a = InnerHeight - flow->Height;
            flow->Y += a;
            VDelta = a;
        }
    }
    if (!flow)
        return;
    const bool paged = IsPaged(*this);
    TPageLayers* layers = paged ? TPageLayers::Painting() : nullptr;
    // Children whose paint cannot reach the view are passed by; the flow steps over their
    // lines to the next child painted.
    std::optional<TInkView> view = inlineBox ? std::nullopt : TInkView::Of(*this);
    int32_t first = 0, last = Count();
    if (view)
        view->Narrow(*this, first, last);
    // Once a box of the flow stopped at the page end, what follows it is drawn only when
    // it starts above the highest content left for the next page (a box may stop for
    // an absolute box in it that reaches below it), or when it is an absolute box, which
    // stands where its offsets put it.
    THtDocument* doc = paged ? Document() : nullptr;
    bool stopped = false;
    for (int32_t i = first; i < last; ++i) {
        TElement* child = Element(i);
        // (A text run shares its box's style: it is in that box's flow.)
        const bool own = child->OwnsStyle();
        if (stopped && !(own && layout::IsAbsoluteOrFixed(child->Style())) && !StartsAbove(*child, doc->PageStop)) {
            DrawAbsoluteBoxesIn(*child, Canvas, ZIndex);
            continue;
        }
        // A box printed on an earlier page is passed by: its flags tell of that page. One
        // not printed whole is taken up again.
        if (!(child->EndLine >= flow->FirstLinetoPrint ||
              (!inlineBox && !child->Flags[efCompletelyDrawn] && (paged || child->IsOutOfFlow()))))
            continue;
        if (paged && child->Style() && child->Style()->Position() == epRunning && own)
            continue; // the page draws its running boxes itself, once

        if (view && child->Flags[efInkSkippable] && child->Container == this && !view->Sees(*child))
            continue;
        if (paged) {
            // A page is one walk: what the screen paints in a later pass goes to its layer.
            const TPageLayers::TScope layer(layers, *child);
            child->Draw(Canvas, flow, ZIndex);
        } else {
            child->Draw(Canvas, flow, ZIndex);
        }
        if (paged && !child->Flags[efCompletelyDrawn]) {
            Flags.reset(efCompletelyDrawn);
            // What follows a float or a positioned box that goes on on the next page
            // still prints here beside or below it.
            stopped = stopped || !own || !child->IsOutOfFlow();
        }
    }
}

// --- Outlines and reflection ---

void TElement::DrawSelectionOutline()
{
    TSurface* S = PaintSurface(*this);
    if (!S)
        return;
    const TGPRectF R = PixelRectF(OnSurface(*this, Rects(0)));
    S->G->FillRectangle(*S->GetBrush(0x20AAFFAA), R);
    TGPPen& pen = *S->GetPen(0xAA80EE80);
    const TRestoreOnExit<TGPPen> restore(pen);
    pen.SetWidth(2);
    pen.SetDashStyle(DashStyleDash);
    S->G->DrawRectangle(pen, R);
}

void TElement::DrawDesignerGrid()
{
    TSurface* S = PaintSurface(*this);
    if (!S)
        return;
    const TRect R = OnSurface(*this, Rects(0));
    // A one-pixel frame on the box's outermost pixels.
    S->G->DrawRectangle(*S->GetPen(0xAAAAAA40),
                        TGPRectF{float(R.Left), float(R.Top), float(R.Width() - 1), float(R.Height() - 1)});
}

void TElement::DrawBoxReflect(TCanvas* Canvas)
{
    TSurface* S = PaintSurface(*this);
    if (!S || !Canvas || !fStyle || fStyle->BoxReflect().Position == brNone)
        return;
    const TRect box = OnSurface(*this, BorderRect);
    if (box.IsEmpty())
        return;
    const TGPMatrix frame = DeviceFrame(*S);
    TPoint shift;
    if (!WholePixelShift(frame, shift))
        return;
    if (THtDocument* doc = Document())
        doc->HasBoxReflect = true;
    // The box upside down below it: its device row y lands on row 2 F.Bottom + offset - 1 - y.
    const TRect F = DeviceRect(*S, box);
    const int32_t offset = S->Scale(float(fStyle->BoxReflect().Offset.MeasureToPixels()));
    const TRect reflection = Bounds(F.Left, F.Bottom + offset, F.Width(), F.Height());
    TRect visible;
    if (!IntersectRect(visible, reflection, VisibleDeviceRect(*S)))
        return;
    TRect source = Rect(visible.Left, 2 * F.Bottom + offset - visible.Bottom, visible.Right,
                        2 * F.Bottom + offset - visible.Top);
    source.Offset(shift.X, shift.Y);
    QImage bitmap = Canvas->CopyRect(source);
    if (bitmap.isNull())
        return;
    bitmap = bitmap.mirrored(false, true);
    const TGradient& gradient = fStyle->BoxReflect().Gradient;
    if (!gradient.Colors.empty()) {
        TGPGraphics G(bitmap);
        TGPGraphicsPath whole;
        whole.AddRectangle(TGPRectF{-0.5f, -0.5f, float(bitmap.width()), float(bitmap.height())});
        FillGradient(G, gradient,
                     TGPRectF{float(reflection.Left - visible.Left) - 0.5f, float(reflection.Top - visible.Top) - 0.5f,
                              float(F.Width()), float(F.Height())},
                     whole, fStyle->Opacity());
    }
    const double alpha = std::min(255.0, double(RoundHalfEven(double(fStyle->Opacity()) * 255)));
    Canvas->AlphaBlend(visible.Left, visible.Top, bitmap, uint8_t(std::max(0.0, alpha)), nullptr, &frame);
}
