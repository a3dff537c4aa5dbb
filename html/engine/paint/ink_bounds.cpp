// The reach of each subtree's paint, kept after layout: painting passes by the subtrees
// whose reach lies outside the view, so that painting a view costs what the view shows
// rather than what the document holds. Only the vertical reach is kept (documents are
// long, not wide), and only elements whose painting is known are measured: the plain
// boxes and text runs. Everything else, and everything inside it, reaches everywhere.
#include "html/engine/paint/ink_bounds.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/comment_element.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/style/element_shadow.h"
#include "html/engine/text/text_element.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <typeinfo>

namespace {

// A vertical reach; empty while Top > Bottom, unknown while Unbounded.
struct TInk
{
    int32_t Top = INT32_MAX;
    int32_t Bottom = INT32_MIN;
    bool Unbounded = false;

    void Add(int64_t T, int64_t B)
    {
        Top = int32_t(std::clamp<int64_t>(std::min<int64_t>(Top, T), INT32_MIN + 1, INT32_MAX - 1));
        Bottom = int32_t(std::clamp<int64_t>(std::max<int64_t>(Bottom, B), INT32_MIN + 1, INT32_MAX - 1));
    }
    void AddShifted(const TElement& Child, int32_t Dy)
    {
        if (Child.InkTop == INT32_MIN)
            Unbounded = true;
        else if (Child.InkTop <= Child.InkBottom)
            Add(int64_t(Child.InkTop) + Dy, int64_t(Child.InkBottom) + Dy);
    }
};

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

int32_t ShadowReach(const TElementShadow* Shadow)
{
    if (!Shadow || Shadow->NoShadow())
        return 0;
    return std::max(std::abs(Px(Shadow->HOffset)), std::abs(Px(Shadow->VOffset))) + std::abs(Px(Shadow->Blur));
}

// Whether painting the element reads only its own boxes and lines: no transform, no
// reflection, no position of its own, no scroll bars, not dragged.
bool PaintsInPlace(const TElement& E, const TElementStyle& S)
{
    return S.Position() == epStatic && !S.Transform && S.BoxReflect.Position == brNone && !E.OverflowData &&
           !E.Flags[efDrag];
}

// Whether the box's content is painted inside its border box only.
bool ClipsContent(const TElementStyle& S)
{
    return S.OverflowY == eoHidden || S.OverflowY == eoScroll;
}

// Adds the boxes of lines First..Last of Container's flow, grown by Grow above and below.
void AddLines(TInk& Ink, const TElement* Container, int32_t First, int32_t Last, int32_t Grow)
{
    const TFlow* flow = Container ? Container->SelfFlow.get() : nullptr;
    if (!flow) {
        Ink.Unbounded = true;
        return;
    }
    for (int32_t i = std::max(First, 0); i <= Last && i < flow->LineCount(); ++i) {
        const TLineInfo& line = *flow->FindLine(i);
        Ink.Add(int64_t(line.Y) - Grow, int64_t(line.Y) + line.Height + Grow);
    }
}

// Asks the memory for what the walk reads of an element (its class, children, line
// rectangles, boxes, line numbers and flags) before it is reached.
void FetchAhead(const THTMLNode* Node)
{
    const auto* e = static_cast<const TElement*>(Node);
    __builtin_prefetch(e);
    __builtin_prefetch(&e->SelfRects);
    __builtin_prefetch(&e->InnerRect);
    __builtin_prefetch(&e->StartLine);
    __builtin_prefetch(&e->Flags);
}

// Its style too, once the element itself has arrived.
void FetchStyleAhead(const TElement* E)
{
    if (const TElementStyle* s = E->Style())
        __builtin_prefetch(&s->fDisplay);
}

class TInkWalk
{
public:
    // TakeKept: the walk right after a layout, which takes the reach that layout kept of
    // inline content (any other walk measures everything and drops what was kept).
    // ForeignSettled: an earlier walk under the same tree and styles cleared the marks
    // inside every element whose painting is not known (see Measure).
    TInkWalk(TInkIndex& Index, bool TakeKept, bool ForeignSettled = false)
        : fIndex(Index), fTakeKept(TakeKept), fForeignSettled(ForeignSettled)
    {
    }

    // Measures E and its subtree, E's reach in the frame of its OuterRect. Foreign: E lies
    // inside an element whose painting is not known, so nothing of it is measured.
    void Measure(TElement& E, bool Foreign, bool Root)
    {
        const bool kept = E.Flags[efInlineInkKept];
        E.SetFlag(efInkSkippable, false);
        E.SetFlag(efInlineInkKept, false);
        // Comments are plain boxes that are never displayed.
        const std::type_info& type = typeid(E);
        const bool text = type == typeid(TTextElement);
        const bool plain = !text && (type == typeid(TElement) || type == typeid(THtCommentElement));
        const bool foreignRoot = !Foreign && !(plain || text || Root);
        Foreign = Foreign || foreignRoot;
        const TElementStyle* S = text ? static_cast<TTextElement&>(E).XStyle() : E.Style();
        if (fKeeping && (fKeepFailed || !IsInlineContent(E, text, plain, S))) {
            fKeepFailed = true; // the content is not inline after all: nothing is kept
            return;
        }
        TInk ink;
        if (!Foreign && S && S->Display() == dsNone && !text) {
            // Nothing of it is painted.
            E.InkTop = INT32_MAX;
            E.InkBottom = INT32_MIN;
            E.SetFlag(efInkSkippable, plain);
            return;
        }
        if (Foreign || !S || !PaintsInPlace(E, *S))
            ink.Unbounded = true;
        else if (text)
            MeasureText(static_cast<TTextElement&>(E), *S, ink);
        else
            MeasureBox(E, *S, ink);

        const int32_t innerTop = E.InnerRect.Top;
        // The content of a box that clips it adds nothing to the box's own reach.
        const bool clipped = !ink.Unbounded && !text &&
                             (S->Display() == dsBlock || S->Display() == dsInlineBlock) && ClipsContent(*S);
        const auto addChild = [&](TElement& child, bool InContent) {
            Measure(child, Foreign, false);
            if (InContent && clipped)
                return;
            if (child.Container == &E)
                ink.AddShifted(child, innerTop);
            else if (child.Container == E.Container)
                ink.AddShifted(child, 0);
            else
                ink.Unbounded = true;
        };
        if (foreignRoot && fForeignSettled) {
            // Nothing inside is measured, and nothing inside carries a mark painting could
            // trust wrongly: the earlier walk cleared them, and only an element moved into
            // the subtree since (a change of the tree, which ends the stamp) or layout's
            // measure of inline content (which marks only boxes and blanks that paint
            // nothing) could set one.
        } else if (kept && fTakeKept && !Foreign && plain && !clipped) {
            // Layout measured the content (inline, on this box's own lines, pseudo boxes
            // included) when the box's layout ended: its reach is taken as it was kept.
            if (E.InkTop == INT32_MIN)
                ink.Unbounded = true;
            else if (E.InkTop <= E.InkBottom)
                ink.Add(int64_t(E.InkTop) + innerTop, int64_t(E.InkBottom) + innerTop);
        } else {
            if (E.Before)
                addChild(*E.Before, false); // painted outside the clip
            if (const int32_t n = E.Count(); n > 0) {
                // The walk is bound by memory: the children and their styles are asked
                // for ahead, while the subtree before them is measured.
                const THTMLNodeList& children = *E.Nodes();
                for (int32_t i = 0; i < n; ++i) {
                    if (i + 2 < n)
                        FetchAhead(children[i + 2]);
                    if (i + 1 < n)
                        FetchStyleAhead(static_cast<const TElement*>(children[i + 1]));
                    addChild(*static_cast<TElement*>(children[i]), true);
                }
            }
            if (E.After)
                addChild(*E.After, false);
        }

        if (ink.Unbounded) {
            E.InkTop = INT32_MIN;
            E.InkBottom = INT32_MAX;
        } else {
            E.InkTop = ink.Top;
            E.InkBottom = ink.Bottom;
            if (plain && !E.IsOutOfFlow() && (S->Display() == dsBlock || S->Display() == dsListItem))
                E.SetFlag(efInkSkippable, true);
            if (text && IsBlankBetweenBoxes(static_cast<TTextElement&>(E)))
                E.SetFlag(efInkSkippable, true);
        }
        if (!Foreign && (plain || Root) && E.Count() >= InkIndexedChildren)
            IndexChildren(E);
    }

    // Measures the content of Box (its children and pseudo boxes) at the end of Box's
    // layout, into Content in the frame of Box's content. False, with nothing to keep,
    // unless all of it is inline content (IsInlineContent).
    bool MeasureInlineContent(TElement& Box, TInk& Content)
    {
        fKeeping = &Box;
        const auto add = [&](TElement* Child) {
            if (!Child || fKeepFailed)
                return;
            Measure(*Child, false, false);
            if (Child->Container == &Box)
                Content.AddShifted(*Child, 0);
            else if (Child->Container == Box.Container)
                fKeepFailed = true; // reaches in the frame around Box, which may yet move
            else
                Content.Unbounded = true;
        };
        add(Box.Before.get());
        for (int32_t i = 0, n = Box.Count(); i < n; ++i)
            add(Box.Element(i));
        add(Box.After.get());
        fKeeping = nullptr;
        return !fKeepFailed;
    }

private:
    TInkIndex& fIndex;
    const bool fTakeKept;
    const bool fForeignSettled;
    const TElement* fKeeping = nullptr; // the box whose inline content is being measured
    bool fKeepFailed = false;

    // Content whose reach is settled when the box holding it ends its layout: text and
    // plain inline boxes placed on that box's lines, painted where layout put them, with
    // too few children to be indexed. Hidden boxes paint nothing wherever they are.
    bool IsInlineContent(const TElement& E, bool Text, bool Plain, const TElementStyle* S) const
    {
        if (!S || !(Text || Plain))
            return false;
        if (Plain && S->Display() == dsNone)
            return true;
        if (E.Container != fKeeping || !PaintsInPlace(E, *S))
            return false;
        if (Text)
            return !static_cast<const TTextElement&>(E).OwnsStyle() || S->Display() == dsInline;
        return S->Display() == dsInline && E.Count() < InkIndexedChildren;
    }

    // Collapsed spaces between two boxes paint nothing and move no pen.
    static bool IsBlankBetweenBoxes(const TTextElement& T)
    {
        return T.Empty && T.NearBlock && !T.OwnsStyle();
    }

    static void MeasureText(TTextElement& T, const TElementStyle& S, TInk& Ink)
    {
        if (T.OwnsStyle() && S.Display() != dsInline) {
            MeasureBox(T, S, Ink); // generated content shown as a box
            return;
        }
        if (T.SelfRects.empty())
            return;
        // Glyphs may rise above and hang below their line by up to the font's size.
        const int32_t grow = std::max(S.IntFontSize, 0) + int32_t(T.LineHeight) + ShadowReach(S.TextShadow.get()) + 2;
        AddLines(Ink, T.Container, T.StartLine, T.StartLine + int32_t(T.SelfRects.size()) - 1, grow);
    }

    static void MeasureBox(TElement& E, const TElementStyle& S, TInk& Ink)
    {
        const int32_t reach = ShadowReach(S.BoxShadow.get()) + 2;
        if (S.Display() == dsInline) {
            // Backgrounds and borders of inline boxes reach past their lines by their
            // paddings and borders.
            const int32_t grow =
                std::abs(E.OuterDeltaY()) + std::abs(E.InnerDeltaY()) + std::max(S.IntFontSize, 0) + reach;
            AddLines(Ink, E.Container, E.StartLine, E.EndLine, grow);
            return;
        }
        Ink.Add(int64_t(E.BorderRect.Top) - reach, int64_t(E.BorderRect.Bottom) + reach);
        Ink.Add(E.OuterRect.Top, E.OuterRect.Bottom);
        if (S.Display() == dsInlineBlock)
            AddLines(Ink, E.Container, E.StartLine, E.StartLine, reach); // placed on its line when painted
    }

    void IndexChildren(const TElement& E)
    {
        TChildInk& index = fIndex.Children[&E];
        const int32_t n = E.Count();
        index.MaxBottom.resize(size_t(n));
        index.MinTop.resize(size_t(n));
        index.Origin = -1;
        const auto reach = [&E](int32_t i, bool Top) {
            const TElement& c = *E.Element(i);
            if (!c.Flags[efInkSkippable] || c.Container != &E)
                return Top ? INT32_MIN : INT32_MAX;
            return Top ? c.InkTop : c.InkBottom;
        };
        int32_t bottom = INT32_MIN;
        for (int32_t i = 0; i < n; ++i) {
            bottom = std::max(bottom, reach(i, false));
            index.MaxBottom[size_t(i)] = bottom;
            if (index.Origin < 0 && E.Element(i)->Flags[efInkSkippable] && E.Element(i)->Container == &E &&
                typeid(*E.Element(i)) == typeid(TElement))
                index.Origin = i;
        }
        int32_t top = INT32_MAX;
        for (int32_t i = n - 1; i >= 0; --i) {
            top = std::min(top, reach(i, true));
            index.MinTop[size_t(i)] = top;
        }
    }
};

} // namespace

void TElement::KeepInlineInk()
{
    SetFlag(efInlineInkKept, false);
    const THtDocument* doc = Document();
    if (!doc || !doc->KeepsInlineInk || !fStyle || ClipsContent(*fStyle) || (Count() == 0 && !Before && !After))
        return;
    TInkIndex none; // inline boxes are not indexed
    TInk content;
    if (!TInkWalk(none, false).MeasureInlineContent(*this, content))
        return;
    InkTop = content.Unbounded ? INT32_MIN : content.Top;
    InkBottom = content.Unbounded ? INT32_MAX : content.Bottom;
    SetFlag(efInlineInkKept, true);
}

void THtDocument::UpdateInkBounds(bool AfterLayout)
{
    auto index = std::make_shared<TInkIndex>();
    const uint32_t stamp = LayoutKeepStamp();
    TInkWalk(*index, AfterLayout, stamp != 0 && stamp == InkWalkStamp).Measure(*this, false, true);
    InkWalkStamp = stamp;
    InkIndex = std::move(index);
    InkBoundsValid = true;
}
