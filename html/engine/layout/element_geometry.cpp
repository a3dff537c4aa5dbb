// Element geometry: document, surface and page positions, box deltas, float intrusion,
// line rectangles and visibility.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/layout/overflow_data.h"
#include "html/engine/style/css_transform.h"
#include "html/markup/graphics/rect_helpers.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const TSurface* SurfaceOf(const THtDocument* doc)
{
    return doc ? doc->Surface.get() : nullptr;
}

int32_t Px(const TMeasure& m)
{
    return m.MeasureToPixels();
}

bool Floats(const TElementStyle* s, TFloat side)
{
    return s && s->Float == side;
}

bool Displayed(const TElement* e)
{
    return !e->Style() || e->Style()->Display() != dsNone;
}

// The children before Last (all of them when Last is no child), in order.
template <class F>
void ForEachChildBefore(const TElement& parent, const TElement* Last, F f)
{
    for (int32_t i = 0; i < parent.Count(); ++i) {
        const TElement* child = parent.Element(i);
        if (child == Last)
            return;
        f(child);
    }
}

} // namespace

// --- Document and surface positions ---

// The document coordinate of the element's origin on one axis: where its container's
// content (less the container's scroll offset) puts it, or for positioned boxes where
// their positioned ancestor anchors them.
int32_t TElement::RealPosition(bool Vertical) const
{
    int32_t v = 0;
    if (Container && Container != this) {
        v = Vertical ? Container->RealTop() + Container->InnerRect.Top + Container->VDelta
                     : Container->RealLeft() + Container->InnerRect.Left;
        if (const TOverflowData* scroll = Container->Rare().OverflowData.get())
            v -= Vertical ? scroll->VOffset() : scroll->HOffset();
    }
    // Text runs stay where their container puts them.
    if (!fStyle || (Vertical && Tag().isEmpty()))
        return v;
    const TElementPosition position = fStyle->Position();
    if (position == epRunning)
        return OwnsStyle() ? RunningOrigin(Vertical) : v;
    if (position != epRelative && position != epAbsolute && position != epFixed)
        return v;
    const THtDocument* doc = Document();
    const TElement* P = position == epRelative ? nullptr : PositionedAncestor();
    if (P == this)
        P = nullptr; // a root positioned against itself keeps its own origin
    auto anchor = [P, Vertical] {
        return Vertical ? P->RealTop() + P->InnerRect.Top + P->VDelta : P->RealLeft() + P->InnerRect.Left;
    };
    if (position == epAbsolute) {
        const bool bothAuto = Vertical ? fStyle->Top().GetMeasureAuto() && fStyle->Bottom().GetMeasureAuto()
                                       : fStyle->Left().GetMeasureAuto() && fStyle->Right().GetMeasureAuto();
        if (P && !bothAuto)
            v = anchor();
    } else if (position == epFixed) {
        // A fixed box keeps its place in the view: its document place is that less the
        // document's offset in the view. The surface offset of a paint into part of the
        // view moves it with the rest when it is drawn (in its surface position).
        if (P)
            v = anchor();
        if (doc)
            v -= Vertical ? doc->DocOffsetY : doc->DocOffsetX;
    }
    if (Flags[efDrag] && Flags[efDragMoved] && doc)
        v += Vertical ? doc->DragY : doc->DragX;
    return v;
}

// A running box stands at the paper's edge of the page being drawn: its margin box at the
// page's top-left corner (a heading) or on the page's bottom edge (any other name), its
// content inside it as on the screen. Its origin is given in document coordinates, so
// that whatever it holds is placed from it as from any box. Off the pages it has none.
int32_t TElement::RunningOrigin(bool Vertical) const
{
    const THtDocument* doc = Document();
    const TSurface* s = SurfaceOf(doc);
    if (!s || !s->Paged())
        return 0;
    if (!Vertical)
        return s->OffsetX - doc->DocOffsetX;
    const int32_t y = fStyle->RunningBlock() == u"heading" ? 0 : CurrentPageHeight(s) - CalcHeight;
    return y + s->OffsetY - doc->DocOffsetY;
}

int32_t TElement::GetRealLeft() const
{
    return RealPosition(false);
}

int32_t TElement::GetRealTop() const
{
    return RealPosition(true);
}

int32_t TElement::GetSurfaceLeft() const
{
    const THtDocument* doc = Document();
    int32_t x = RealLeft();
    if (doc)
        x += doc->DocOffsetX;
    if (const TSurface* s = SurfaceOf(doc))
        x -= s->OffsetX;
    return x;
}

int32_t TElement::GetSurfaceTop() const
{
    const THtDocument* doc = Document();
    int32_t y = RealTop();
    if (doc)
        y += doc->DocOffsetY;
    if (const TSurface* s = SurfaceOf(doc))
        y -= s->OffsetY;
    return y;
}

int32_t TElement::PageX() const
{
    return RealLeft() + InnerRect.Left;
}

int32_t TElement::PageY() const
{
    return RealTop() + InnerRect.Top;
}

TPoint TElement::ClientToDestCanvas(TPoint P) const
{
    const THtDocument* doc = Document();
    return {P.X + RealLeft() + (doc ? doc->DocOffsetX : 0), P.Y + RealTop() + (doc ? doc->DocOffsetY : 0)};
}

TPoint TElement::ClienttoDocument(TPoint P) const
{
    return {P.X + RealLeft() + OuterRect.Left, P.Y + RealTop() + OuterRect.Top};
}

int32_t TElement::SurfaceX(int32_t x) const
{
    const THtDocument* doc = Document();
    const TSurface* s = SurfaceOf(doc);
    const float tx = fStyle && fStyle->Transform() ? fStyle->Transform()->X(float(x)) : float(x);
    // The offsets are document pixels too: the scale applies to them as to x.
    const int32_t offset = (doc ? doc->DocOffsetX : 0) - (s ? s->OffsetX : 0);
    return int32_t(RoundHalfEven((offset + double(tx)) * (s ? s->ScaleFactor() : 1.0f)));
}

int32_t TElement::SurfaceY(int32_t y) const
{
    const THtDocument* doc = Document();
    const TSurface* s = SurfaceOf(doc);
    const float ty = fStyle && fStyle->Transform() ? fStyle->Transform()->Y(float(y)) : float(y);
    const int32_t offset = (doc ? doc->DocOffsetY : 0) - (s ? s->OffsetY : 0);
    return int32_t(RoundHalfEven((offset + double(ty)) * (s ? s->ScaleFactor() : 1.0f)));
}

TPoint TElement::AbsolutePosition() const
{
    const THtDocument* doc = Document();
    const TSurface* s = SurfaceOf(doc);
    const double scale = s ? s->ScaleFactor() : 1.0;
    const TRect R = Rects(0);
    // The surface position holds the document's offset in the host already, and counts
    // from the corner of the area being painted while a paint runs (the surface offset,
    // none between paints). The view counts from its own corner.
    const int32_t x = SurfaceLeft() + (s ? s->OffsetX : 0);
    const int32_t y = SurfaceTop() + (s ? s->OffsetY : 0);
    return {int32_t(RoundHalfAway((x + R.Left) * scale)), int32_t(RoundHalfAway((y + R.Top) * scale))};
}

bool TElement::InFixedBox() const
{
    if (fStyle && fStyle->Position() == epFixed)
        return true;
    const THtDocument* doc = Document();
    for (const TElement* c = Container; c && c != doc; c = c->Container == c ? nullptr : c->Container)
        if (c->fStyle && c->fStyle->Position() == epFixed)
            return true;
    return false;
}

TElement* TElement::PositionedAncestor() const
{
    for (TElement* e = Parent(); e; e = e->Parent()) {
        const TElementPosition p = e->fStyle ? e->fStyle->Position() : epStatic;
        if (p == epRelative || p == epAbsolute || p == epFixed)
            return e;
    }
    if (THtDocument* doc = Document())
        return doc;
    return dynamic_cast<TElement*>(const_cast<TElement*>(this)->Root());
}

bool TElement::IsOutOfFlow() const
{
    if (!fStyle)
        return false;
    const TElementPosition p = fStyle->Position();
    return p == epAbsolute || p == epFixed || p == epRunning || fStyle->Float == fLeft ||
           fStyle->Float == fRight;
}

bool TElement::InRunningBox() const
{
    for (const TElement* e = this; e; e = e->Container == e ? nullptr : e->Container)
        if (e->fStyle && e->fStyle->Position() == epRunning && e->OwnsStyle())
            return true;
    return false;
}

void TElement::AdvanceX(int32_t& x, int32_t d) const
{
    x += fStyle && fStyle->Direction == cdRTL ? -d : d;
}

// --- Declared width, box rectangles ---

int32_t TElement::DeclaredWidth() const
{
    if (Rare().FUserWidth != 0)
        return Rare().FUserWidth + InnerDeltaX() + OuterDeltaX();
    if (fStyle && !fStyle->Width.GetMeasureAuto())
        return Px(fStyle->Width);
    if (!Container || Container == this)
        return 100000;
    // Every auto-width block asks for its container's, which would walk the chain up to
    // the root each time: the container's flow keeps it for the rest of its layout.
    TFlow* flow = Container->SelfFlow.get();
    if (!flow)
        return Container->DeclaredWidth() - OuterDeltaX();
    if (!flow->ContainerDeclaredWidth)
        flow->ContainerDeclaredWidth = Container->DeclaredWidth();
    return *flow->ContainerDeclaredWidth - OuterDeltaX();
}

void TElement::CalcRects()
{
    BorderRect = OuterRect;
    if (fStyle && fStyle->HasBox()) {
        BorderRect.Top += Px(fStyle->Margin()[0]);
        BorderRect.Right -= Px(fStyle->Margin()[1]);
        BorderRect.Bottom -= Px(fStyle->Margin()[2]);
        BorderRect.Left += Px(fStyle->Margin()[3]);
    }
    InnerRect = BorderRect;
    if (fStyle) {
        if (fStyle->HasBox() || fStyle->fBorder) {
            InnerRect.Top += fStyle->GetBorder(0)->W() + Px(fStyle->Padding()[0]);
            InnerRect.Right -= fStyle->GetBorder(1)->W() + Px(fStyle->Padding()[1]);
            InnerRect.Bottom -= fStyle->GetBorder(2)->W() + Px(fStyle->Padding()[2]);
            InnerRect.Left += fStyle->GetBorder(3)->W() + Px(fStyle->Padding()[3]);
        }
        if (fStyle->Display() == dsListItem)
            InnerRect.Right -= 10;
    }
    // Margins, borders and paddings larger than the box leave it empty, never inverted.
    for (TRect* R : {&BorderRect, &InnerRect}) {
        R->Right = std::max(R->Right, R->Left);
        R->Bottom = std::max(R->Bottom, R->Top);
    }
    InnerWidth = InnerRect.Width();
    InnerHeight = InnerRect.Height();
}

// --- Floats ---

namespace {

// Whether a float's outer box meets the band y1..y2: its top lies in the band, or the
// band starts on one of its rows. Both edges are exclusive: a line that starts at the
// float's bottom (a block that clears the float, text below it) is free of it, and so is
// a line that ends at its top (the line a float went below for want of room).
bool MeetsBand(const TRect& R, int32_t y1, int32_t y2)
{
    return (R.Top >= y1 && R.Top < y2) || (y1 >= R.Top && y1 < R.Bottom);
}

} // namespace

int32_t TElement::GetLeft(int32_t y1, int32_t y2, const TElement* LastElement) const
{
    if (!layout::FloatsOnContainerChain(this))
        return 0;
    int32_t a = 0;
    const TElementPosition p = fStyle ? fStyle->Position() : epStatic;
    if (Container && Container != this && p != epAbsolute && p != epFixed && !Floats(fStyle, fLeft) &&
        !Floats(fStyle, fRight)) {
        a = Container->GetLeft(y1 + OuterRect.Top, y2 + OuterRect.Top, this);
        if (a > 0)
            a -= InnerRect.Left;
        a = std::max(a, 0);
    }
    if (Count() == 0 || this == LastElement || !Flags[efHasFloatElements])
        return a;
    ForEachChildBefore(*this, LastElement, [&](const TElement* child) {
        if (!Floats(child->fStyle, fLeft) || !Displayed(child))
            return;
        if (MeetsBand(child->OuterRect, y1, y2))
            a = std::max(a, child->OuterRect.Right);
    });
    return a;
}

int32_t TElement::GetRight(int32_t y1, int32_t y2, const TElement* LastElement) const
{
    if (!layout::FloatsOnContainerChain(this))
        return 0;
    int32_t a = 0;
    const TElementPosition p = fStyle ? fStyle->Position() : epStatic;
    if (Container && Container != this && p != epAbsolute && p != epFixed) {
        a = Container->GetRight(y1 + OuterRect.Top, y2 + OuterRect.Top, this);
        if (a != 0)
            a += InnerRect.Right - Container->InnerWidth;
        a = std::max(a, 0);
    }
    if (Count() == 0 || this == LastElement || !Flags[efHasFloatElements])
        return a;
    ForEachChildBefore(*this, LastElement, [&](const TElement* child) {
        if (child->Tag().isEmpty() || !Floats(child->fStyle, fRight) || !Displayed(child))
            return;
        if (MeetsBand(child->OuterRect, y1, y2))
            a = std::max(a, InnerWidth - child->OuterRect.Left);
    });
    return a;
}

int32_t TElement::LeftFloatsBottom(const TElement* Child) const
{
    int32_t bottom = 0;
    if (Flags[efHasFloatElements])
        ForEachChildBefore(*this, Child, [&](const TElement* e) {
            if (Floats(e->fStyle, fLeft) && Displayed(e))
                bottom = std::max(bottom, e->OuterRect.Bottom);
        });
    return bottom;
}

int32_t TElement::RightFloatsBottom(const TElement* Child) const
{
    int32_t bottom = 0;
    if (Flags[efHasFloatElements])
        ForEachChildBefore(*this, Child, [&](const TElement* e) {
            if (Floats(e->fStyle, fRight) && Displayed(e))
                bottom = std::max(bottom, e->OuterRect.Bottom);
        });
    return bottom;
}

void TElement::ResetPrintedLines()
{
    if (SelfFlow)
        SelfFlow->FirstLinetoPrint = 0;
    if (THtDocument* doc = Document(); doc && !doc->PrintedLines.empty())
        doc->PrintedLines.erase(this);
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->ResetPrintedLines();
}

// --- Lines and visibility ---

// R moved down within a line of height LineHeight by the element's vertical alignment;
// h is the height the alignment places.
TRect TElement::AlignInLine(TRect R, int32_t LineHeight, int32_t h) const
{
    const double lh = LineHeight;
    const double base = lh - lh / 4;
    double offset = 0;
    switch (fStyle ? fStyle->VAlign : vaBaseLine) {
    case vaBaseLine: offset = base - 0.75 * h; break;
    case vaTop:
    case vaTextTop: offset = 0; break;
    case vaBottom: offset = lh - h; break;
    case vaMiddle: offset = (lh - h) / 2; break;
    case vaSub: offset = base - 0.75 * h + h / 5.0; break;
    case vaSuper: offset = base - 0.75 * h - h / 5.0; break;
    }
    const int32_t d = int32_t(RoundHalfAway(offset));
    R.Top += d;
    R.Bottom += d;
    return R;
}

TRect TElement::Rects(int32_t Line) const
{
    const TFlow* flow = Container ? Container->SelfFlow.get() : nullptr;
    const int64_t flowLine = int64_t(StartLine) + Line;
    const TLineInfo* line =
        flow && flowLine >= 0 && flowLine < flow->LineCount() ? flow->FindLine(int32_t(flowLine)) : nullptr;
    const bool box = fStyle && fStyle->Display() != dsInline;
    if (box || SelfRects.empty()) {
        TRect R = BorderRect;
        if (!fStyle || fStyle->Display() != dsInlineBlock || !line)
            return R;
        const int32_t marginTop = Px(fStyle->Margin()[0]);
        const int32_t top = fStyle->Position() == epRelative ? layout::RelativeShift(*fStyle).Y : Px(fStyle->Top());
        MoveRectTo(R, flow->LineOffset(int32_t(flowLine)) + fLeftOffset, line->Y + marginTop + top);
        return AlignInLine(R, line->Height, marginTop + R.Height() + Px(fStyle->Margin()[2]));
    }
    if (Line < 0 || Line >= int32_t(SelfRects.size()) || !line)
        return {};
    TRect R = SelfRects[size_t(Line)];
    MoveRectTo(R, flow->LineOffset(int32_t(flowLine)) + R.Left, line->Y);
    return AlignInLine(R, line->Height, R.Height());
}

bool TElement::InView() const
{
    const TSurface* s = SurfaceOf(Document());
    if (!s)
        return true;
    const int32_t dx = SurfaceLeft();
    const int32_t dy = SurfaceTop();
    auto visible = [s, dx, dy](TRect R) {
        R.Offset(dx, dy);
        return s->InView(TSRect{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())});
    };
    if (fStyle && fStyle->Display() == dsInline) {
        for (int32_t i = 0; i < int32_t(SelfRects.size()); ++i)
            if (visible(Rects(i)))
                return true;
        return false;
    }
    int32_t reach = 0;
    if (fStyle && fStyle->BoxShadow() && !fStyle->NoShadow()) {
        const TElementShadow& shadow = *fStyle->BoxShadow();
        reach = std::max(std::abs(Px(shadow.HOffset)), std::abs(Px(shadow.VOffset))) + Px(shadow.Blur);
    }
    TRect R = BorderRect;
    InflateRectBy(R, reach, reach);
    // A transform paints the box away from where layout put it: moved by its translation,
    // or turned about its centre (inside the circle through its corners).
    if (const TTransform* T = fStyle ? fStyle->Transform() : nullptr) {
        switch (T->TranslateType) {
        case ttRotate: {
            const int32_t half = int32_t(std::ceil(std::hypot(double(R.Width()), double(R.Height())) / 2)) + 1;
            const int32_t x = R.Left + R.Width() / 2;
            const int32_t y = R.Top + R.Height() / 2;
            R = Rect(x - half, y - half, x + half + 1, y + half + 1);
            break;
        }
        case ttTranslate:
        case ttTranslateX:
        case ttTranslateY:
        case ttTranslate3d:
            R.Offset(int32_t(std::floor(T->X(0))), int32_t(std::floor(T->Y(0))));
            InflateRectBy(R, 1, 1);
            break;
        default:
            break;
        }
    }
    return visible(R);
}

bool TElement::Visible() const
{
    for (const TElement* e = this; e; e = e->Parent())
        if (!e->ShownItself())
            return false;
    return true;
}

bool TElement::ShownItself() const
{
    return !(fStyle && fStyle->Display() == dsNone);
}
