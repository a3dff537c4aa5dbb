// Inline layout: inline elements collect one rectangle per line from their children;
// inline-blocks are boxes placed at the pen like words, wrapping below floats when the
// line is too narrow.
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/markup/graphics/rect_helpers.h"

#include <algorithm>
#include <climits>

using layout::Px;

namespace {

// How far below its line an inline-block is moved at most to get past floats (the
// height at which floats are measured).
constexpr int32_t MaxFloatClearance = 1000000;

// The rectangle a child takes on one line of its container's flow, as its pen positions
// (its line rectangle, or its border box when it keeps none); false when it has none
// for the line.
bool ChildLineRect(const TElement* Child, int32_t Line, TRect& R)
{
    if (Child->SelfRects.empty()) {
        R = Child->BorderRect;
        return true;
    }
    const int64_t i = int64_t(Line) - Child->StartLine;
    if (i < 0 || i >= int64_t(Child->SelfRects.size()))
        return false;
    R = Child->SelfRects[size_t(i)];
    return true;
}

// Whether an inline box laid out in Flow shows (TElement::Visible): the boxes up to the
// flow's container are asked, and the container's ancestors once per layout of the
// container rather than once per inline box, up to the root.
bool ShownInFlow(const TElement& E, TFlow& Flow)
{
    for (const TElement* e = &E; e; e = e->Parent()) {
        if (!e->ShownItself())
            return false;
        if (e == Flow.Container) {
            if (!Flow.ContainerAncestorsShown) {
                const TElement* parent = e->Parent();
                Flow.ContainerAncestorsShown = !parent || parent->Visible();
            }
            return *Flow.ContainerAncestorsShown;
        }
    }
    return true;
}

} // namespace

void TElement::CalcInline(TFlow* Flow)
{
    CalcWidth = Container->InnerRect.Width();
    CalcHeight = Container->InnerRect.Height();
    SelfRects.clear();
    AdvanceX(Flow->X, LeftDelta());
    StartLine = Flow->Line;
    layout::LayoutPseudo(Before());

    if (Count() == 0) {
        SelfRects.push_back(Rect(Flow->X, Flow->Y, Flow->X, Flow->Y + Px(fStyle->FontSize)));
    } else {
        for (int32_t i = 0; i < Count(); ++i)
            Element(i)->Calc(Flow);
        // Each child shows when this box shows and the child itself does.
        const bool shown = ShownInFlow(*this, *Flow);
        // The first child may have opened a new line before it placed anything.
        const TElement* first = Element(0);
        if (first->StartLine > StartLine && first->StartLine <= Flow->Line && shown && first->ShownItself())
            StartLine = first->StartLine;
        SelfRects.assign(size_t(Flow->Line - StartLine + 1), Rect(INT_MAX, 0, INT_MAX, 0));
        // Right-to-left pieces stand at the pen before it moved left past them: (p, p + w)
        // covers p - w .. p. The element's entry is formed the same way from the span of
        // its pieces, so that mirroring moves it as it moves them.
        const bool rtl = fStyle->Direction == cdRTL;
        for (int32_t i = 0; i < Count(); ++i) {
            const TElement* child = Element(i);
            if (child->IsOutOfFlow() || !shown || !child->ShownItself())
                continue;
            const int32_t from = std::max(child->StartLine, StartLine);
            const int32_t to = std::min(child->EndLine, Flow->Line);
            for (int32_t line = from; line <= to; ++line) {
                TRect r;
                if (!ChildLineRect(child, line, r))
                    continue;
                if (rtl)
                    r.Offset(-r.Width(), 0);
                TRect& e = SelfRects[size_t(line - StartLine)];
                e.Left = std::min(e.Left, r.Left);
                if (e.Right == INT_MAX || e.Right < r.Right)
                    e.Right = r.Right;
                e.Bottom = std::max(e.Bottom, r.Bottom - r.Top);
            }
        }
        for (TRect& e : SelfRects) {
            if (e.Left == INT_MAX)
                e.Left = 0;
            if (e.Right == INT_MAX)
                e.Right = 0;
            if (rtl)
                e.Offset(e.Width(), 0);
        }
    }
    SelfRects.front().Left -= LeftDelta();
    SelfRects.back().Right += RightDelta() + 1;

    EndLine = Flow->Line;
    CalcHeight = SelfRects.back().Bottom - SelfRects.front().Top;
    AdvanceX(Flow->X, RightDelta());
}

bool layout::MayBreakBefore(const TElement* Item, const TElement* Block)
{
    // The break lies where the item, or the outermost inline it starts, meets what goes
    // before it inside their common parent: that parent's white-space decides.
    const TElement* e = Item;
    const TElement* parent = e->Parent();
    while (parent && parent != Block && !e->Previous()) {
        e = parent;
        parent = parent->Parent();
    }
    const TElementStyle* S = parent ? parent->Style() : nullptr;
    return !S || (S->WhiteSpace != wsNowrap && S->WhiteSpace != wsPre);
}

void TElement::CalcInlineBlock(TFlow* Flow)
{
    const bool root = Container == this;
    if (!FixedWidth(CalcWidth))
        CalcWidth = Container->InnerRect.Width();
    if (!FixedHeight(CalcHeight))
        CalcHeight = Container->InnerRect.Height();
    if (!root) {
        layout::SizeOuterRect(this);
        CalcRects();
    }

    ContentWidth = 0;
    ContentHeight = 0;
    CalcInnerElements();
    // Auto sizes shrink to the content, which is laid out again at the size found.
    if (fStyle->Width.GetMeasureAuto())
        CalcWidth = InnerDeltaX() + ContentWidth + OuterDeltaX();
    if (fStyle->Height.GetMeasureAuto())
        CalcHeight = InnerDeltaY() + ContentHeight + OuterDeltaY();
    CalcWidth = std::max(CalcWidth, 0);
    CalcHeight = std::max(CalcHeight, 0);
    if (CalcWidth != OuterRect.Width() || CalcHeight != OuterRect.Height()) {
        layout::SizeOuterRect(this);
        const int32_t width = CalcWidth;
        const int32_t height = CalcHeight;
        CalcRects();
        CalcInnerElements();
        CalcWidth = width;
        CalcHeight = height;
    }

    // Fitting: a box too wide for the rest of the line goes to the next one, and further
    // down while floats leave too little room there. Text that does not wrap around it
    // (nowrap, pre) offers no break before it: the box stays and overflows the line.
    const int32_t lineWidth = Flow->R.Width();
    if (Flow->SpaceLeft(CalcHeight, this) < CalcWidth && !Flow->IsLineStart() &&
        layout::MayBreakBefore(this, Flow->Container ? Flow->Container : Container)) {
        Flow->NextLine(true, true, this);
        int32_t found = Flow->SpaceLeft(CalcHeight, this);
        if (found < CalcWidth && found < lineWidth) {
            // Floats end within their own height; the bound keeps a corrupt one from
            // stalling layout.
            const TElement* owner = Flow->Container;
            int32_t y1 = Flow->Y + 2;
            for (const int32_t last = y1 + std::min(MaxFloatClearance, INT_MAX - y1); y1 < last; ++y1) {
                found = lineWidth - owner->GetRight(y1, y1 + CalcHeight, this) -
                        owner->GetLeft(y1, y1 + CalcHeight, this);
                if (found >= CalcWidth || found >= lineWidth)
                    break;
            }
            Flow->GetLine(Flow->Line)->Height = y1 - Flow->Y;
            Flow->NextLine(true, true, nullptr);
        }
        CalcWidth = std::max(std::min(CalcWidth, found), 0);
    }

    StartLine = Flow->Line;
    EndLine = Flow->Line;
    if (!root) {
        TLineInfo* line = Flow->GetLine(Flow->Line);
        line->Height = std::max(line->Height, CalcHeight);
        MoveRectTo(OuterRect, Flow->X, Flow->Y);
        if (fStyle->Position() == epRelative) {
            const TPoint shift = layout::RelativeShift(*fStyle);
            OuterRect.Offset(shift.X, shift.Y);
        }
        AdvanceX(Flow->X, CalcWidth);
        layout::SizeOuterRect(this);
    }
    CalcRects();
    if (SelfFlow)
        SelfFlow->R = InnerRect;
    fLeftOffset = BorderRect.Left;
}
