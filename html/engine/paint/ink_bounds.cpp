// The reach of each subtree's paint, kept after layout: painting passes by the subtrees
// whose reach lies outside the view, so that painting a view costs what the view shows
// rather than what the document holds. Only the vertical reach is kept (documents are
// long, not wide), and only elements whose painting is known are measured: the plain
// boxes and text runs. Everything else, and everything inside it, reaches everywhere.
#include "html/engine/paint/ink_bounds.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/comment_element.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/child_ink_keep.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/engine/style/element_shadow.h"
#include "html/engine/text/text_element.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <utility>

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
    return S.Position() == epStatic && !S.Transform() && S.BoxReflect().Position == brNone && !E.Rare().OverflowData &&
           !E.Flags[efDrag];
}

// Whether the box's content is painted inside its border box only.
bool ClipsContent(const TElementStyle& S)
{
    return S.OverflowY == eoHidden || S.OverflowY == eoScroll;
}

// Comments are plain boxes that are never displayed.
bool IsPlain(const std::type_info& Type)
{
    return Type == typeid(TElement) || Type == typeid(THtCommentElement);
}

// Whether the box and every ancestor up to its document are plain boxes: the walk
// measures nothing inside an element of another kind (see TInkWalk::Measure).
bool InPlainChain(const TElement& Box)
{
    const THTMLNode* doc = Box.Document();
    for (const THTMLNode* node = &Box; node; node = node->Parent()) {
        if (node == doc)
            return true;
        if (!IsPlain(typeid(*node)))
            return false;
    }
    return false; // outside the document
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

// How a child of a box stands right after its own layout, in the box's loop.
enum class TChildState {
    Final,    // nothing left to change its reach: measured at once
    Block,    // a plain block in flow: its place is final, settled with its kept content
    Inline,   // inline content: measured at the box's end, once its lines are closed
    Unsettled // left to the walk after layout
};

TChildState StateAfterLayout(const TElement& Child)
{
    if (const TTextElement* text = AsTextRun(&Child)) {
        // Collapsed blanks between boxes are placed on no line.
        return !text->OwnsStyle() && text->SelfRects.empty() ? TChildState::Final : TChildState::Inline;
    }
    const TElementStyle* s = Child.Style();
    if (!s)
        return TChildState::Unsettled;
    if (s->Display() == dsNone)
        return TChildState::Final; // measured as painting nothing, whatever its kind
    if (!IsPlain(typeid(Child)))
        return TChildState::Unsettled;
    if (s->Display() == dsInline)
        return TChildState::Inline;
    // A block's own layout places it for good, floats too (clearance and the margins
    // collapsing with the box before move only the box being placed, never one placed
    // before it). Positioned boxes are placed again at their container's end, and boxes
    // painted elsewhere than layout put them reach everywhere anyway.
    if ((s->Display() == dsBlock || s->Display() == dsListItem) && PaintsInPlace(Child, *s))
        return TChildState::Block;
    return TChildState::Unsettled;
}

// E lies inside an element whose painting is not known: E and everything inside it
// reach everywhere and carry no mark. Nothing else of them needs reading (a table's
// thousands of cells and runs are passed by their class and flags alone). With
// SkipSettled, a part flagged efInkSettled was marked so already: its flag is cleared and
// it is passed by.
void MarkForeign(TElement& E, bool SkipSettled)
{
    if (SkipSettled && E.Flags[efInkSettled]) {
        E.Flags.reset(efInkSettled);
        return;
    }
    E.Flags.reset(efInkSkippable).reset(efContentInkKept).reset(efInkSettled);
    E.InkTop = INT32_MIN;
    E.InkBottom = INT32_MAX;
    if (E.Before())
        MarkForeign(*E.Before(), SkipSettled);
    if (const int32_t n = E.Count(); n > 0) {
        const THTMLNodeList& children = *E.Nodes();
        for (int32_t i = 0; i < n; ++i) {
            if (i + 2 < n)
                __builtin_prefetch(children[i + 2]);
            MarkForeign(*static_cast<TElement*>(children[i]), SkipSettled);
        }
    }
    if (E.After())
        MarkForeign(*E.After(), SkipSettled);
}

class TInkWalk
{
public:
    // Index: where the children of long containers are indexed (none while layout keeps).
    // TakeKept: the walk right after a layout, which takes the reach that layout kept (any
    // other walk measures everything and drops what was kept).
    // ForeignSettled: an earlier walk under the same tree and styles cleared the marks
    // inside every element whose painting is not known (see Measure).
    TInkWalk(TInkIndex* Index, bool TakeKept, bool ForeignSettled = false)
        : fIndex(Index), fTakeKept(TakeKept), fForeignSettled(ForeignSettled)
    {
    }

    // Measures E and its subtree, E's reach in the frame of its OuterRect. Foreign: E lies
    // inside an element whose painting is not known, so nothing of it is measured.
    void Measure(TElement& E, bool Foreign, bool Root)
    {
        // Its container settled the block as it laid it out: its reach and marks, and those
        // of everything inside it, are final, the index of its children included.
        if (fTakeKept && !Foreign && E.Flags[efInkSettled])
            return;
        if (Foreign && !fKeeping) {
            MarkForeign(E, false);
            return;
        }
        if (fKeeping && !Foreign && !Root)
            if (TTextElement* run = AsTextRun(&E); run && run->Count() == 0 && !run->Before() && !run->After()) {
                MeasureKeptRun(*run);
                return;
            }
        const bool kept = E.Flags[efContentInkKept];
        E.Flags.reset(efInkSkippable).reset(efContentInkKept).reset(efInkSettled);
        const bool text = AsTextRun(&E) != nullptr;
        const bool plain = !text && IsPlain(typeid(E));
        const bool foreignRoot = !Foreign && !(plain || text || Root);
        Foreign = Foreign || foreignRoot;
        const TElementStyle* S = text ? static_cast<TTextElement&>(E).XStyle() : E.Style();
        // Whether painting E reads only its own boxes and lines, asked at most once.
        int8_t inPlace = -1;
        const auto paintsInPlace = [&] {
            if (inPlace < 0)
                inPlace = PaintsInPlace(E, *S);
            return inPlace > 0;
        };
        if (fKeeping && (fKeepFailed || !IsInlineContent(E, text, plain, S, paintsInPlace))) {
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
        if (Foreign || !S || !paintsInPlace())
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
        bool takenKept = false;
        if (foreignRoot && fForeignSettled) {
            // Nothing inside is measured, and nothing inside carries a mark painting could
            // trust wrongly: the earlier walk cleared them, and only an element moved into
            // the subtree since (a change of the tree, which ends the stamp) or layout's
            // measure of content (which marks only boxes and blanks that paint nothing
            // there, see TChildInkKeep::Add) could set one.
        } else if (kept && fTakeKept && !Foreign && plain) {
            // Layout measured the content when the box's layout ended, and indexed it when
            // long: the reach of its pseudo boxes and (unless clipped) its children is
            // taken as it was kept.
            takenKept = true;
            if (E.InkTop == INT32_MIN)
                ink.Unbounded = true;
            else if (E.InkTop <= E.InkBottom)
                ink.Add(int64_t(E.InkTop) + innerTop, int64_t(E.InkBottom) + innerTop);
        } else {
            if (E.Before())
                addChild(*E.Before(), false); // painted outside the clip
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
            if (E.After())
                addChild(*E.After(), false);
        }

        if (ink.Unbounded) {
            E.InkTop = INT32_MIN;
            E.InkBottom = INT32_MAX;
        } else {
            E.InkTop = ink.Top;
            E.InkBottom = ink.Bottom;
            if (plain && (S->Display() == dsBlock || S->Display() == dsListItem) && !E.IsOutOfFlow())
                E.SetFlag(efInkSkippable, true);
            if (text && IsBlankBetweenBoxes(static_cast<TTextElement&>(E)))
                E.SetFlag(efInkSkippable, true);
        }
        if (!Foreign && (plain || Root) && E.Count() >= InkIndexedChildren && !takenKept && fIndex)
            IndexChildren(E);
    }

    // Measures what is left of the content of Box (its children and pseudo boxes) at the
    // end of Box's layout into Content, in the frame of Box's content: the pseudo boxes,
    // and the children when some were left to the end (ChildrenLeft), except the blocks
    // settled already; the children of a box that clips them (Clipped) are measured but
    // add nothing. False, with nothing to keep, unless all of that is inline content
    // (IsInlineContent). A long box's children are indexed into Index.
    bool KeepContent(TElement& Box, TInk& Content, bool ChildrenLeft, bool Clipped, TInkIndex* Index)
    {
        fKeeping = &Box;
        TInk clippedAway;
        const auto add = [&](TElement* Child, TInk& Into) {
            if (!Child || fKeepFailed)
                return;
            if (!Child->Flags[efInkSettled])
                Measure(*Child, false, false);
            if (!AddToContent(Box, *Child, Into))
                fKeepFailed = true;
        };
        add(Box.Before(), Content); // painted outside the clip
        if (ChildrenLeft)
            for (int32_t i = 0, n = Box.Count(); i < n; ++i)
                add(Box.Element(i), Clipped ? clippedAway : Content);
        add(Box.After(), Content);
        fKeeping = nullptr;
        if (fKeepFailed)
            return false;
        if (ChildrenLeft && Index) {
            fIndex = Index;
            IndexChildren(Box);
        }
        return true;
    }

    // Adds Child's reach to the content of Box: false when it lies in the frame around
    // Box, which may yet move.
    static bool AddToContent(const TElement& Box, const TElement& Child, TInk& Content)
    {
        if (Child.Container == &Box)
            Content.AddShifted(Child, 0);
        else if (Child.Container == Box.Container)
            return false;
        else
            Content.Unbounded = true;
        return true;
    }

    // The reach of child I of E for its index: everywhere unless painting may pass it by.
    static std::pair<int32_t, int32_t> IndexedReach(const TElement& E, const TElement& Child)
    {
        if (!Child.Flags[efInkSkippable] || Child.Container != &E)
            return {INT32_MIN, INT32_MAX};
        return {Child.InkTop, Child.InkBottom};
    }

    // Whether Child of E gives its index the place of E's content frame.
    static bool IsIndexOrigin(const TElement& E, const TElement& Child)
    {
        return Child.Flags[efInkSkippable] && Child.Container == &E && typeid(Child) == typeid(TElement);
    }

    // Turns the reach of each child in Index (MinTop, MaxBottom) into the reach of the
    // children from there to the end and from the start to there.
    static void Accumulate(TChildInk& Index)
    {
        for (size_t i = 1; i < Index.MaxBottom.size(); ++i)
            Index.MaxBottom[i] = std::max(Index.MaxBottom[i], Index.MaxBottom[i - 1]);
        for (size_t i = Index.MinTop.size(); i-- > 1;)
            Index.MinTop[i - 1] = std::min(Index.MinTop[i - 1], Index.MinTop[i]);
    }

private:
    TInkIndex* fIndex;
    const bool fTakeKept;
    const bool fForeignSettled;
    const TElement* fKeeping = nullptr; // the box whose content is being measured
    bool fKeepFailed = false;

    // Measure for a run without children in the content being kept, which reads no more
    // of it than it must: the run is inline content unless its style is missing, it lies
    // in another frame, its painting moves, or it is generated content shown as a box.
    // Once the content failed to be inline, the run is left as Measure leaves it then.
    void MeasureKeptRun(TTextElement& T)
    {
        T.Flags.reset(efInkSkippable).reset(efContentInkKept).reset(efInkSettled);
        const TElementStyle* S = T.XStyle();
        if (fKeepFailed || !S || T.Container != fKeeping || !PaintsInPlace(T, *S) ||
            (T.OwnsStyle() && S->Display() != dsInline)) {
            fKeepFailed = true;
            return;
        }
        TInk ink;
        MeasureText(T, *S, ink);
        if (ink.Unbounded) {
            T.InkTop = INT32_MIN;
            T.InkBottom = INT32_MAX;
            return;
        }
        T.InkTop = ink.Top;
        T.InkBottom = ink.Bottom;
        if (IsBlankBetweenBoxes(T))
            T.SetFlag(efInkSkippable, true);
    }

    // Content whose reach is settled when the box holding it ends its layout: text and
    // plain inline boxes placed on that box's lines, painted where layout put them, with
    // too few children to be indexed. Hidden boxes paint nothing wherever they are.
    template <class InPlace>
    bool IsInlineContent(const TElement& E, bool Text, bool Plain, const TElementStyle* S, InPlace PaintsInPlace) const
    {
        if (!S || !(Text || Plain))
            return false;
        if (Plain && S->Display() == dsNone)
            return true;
        if (E.Container != fKeeping || !PaintsInPlace())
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
        const int32_t grow = std::max(S.IntFontSize, 0) + int32_t(T.LineHeight) + ShadowReach(S.TextShadow()) + 2;
        AddLines(Ink, T.Container, T.StartLine, T.StartLine + int32_t(T.SelfRects.size()) - 1, grow);
    }

    static void MeasureBox(TElement& E, const TElementStyle& S, TInk& Ink)
    {
        const int32_t reach = ShadowReach(S.BoxShadow()) + 2;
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
        TChildInk& index = fIndex->Children[&E];
        const int32_t n = E.Count();
        index.MaxBottom.resize(size_t(n));
        index.MinTop.resize(size_t(n));
        index.Origin = -1;
        for (int32_t i = 0; i < n; ++i) {
            const TElement& child = *E.Element(i);
            std::tie(index.MinTop[size_t(i)], index.MaxBottom[size_t(i)]) = IndexedReach(E, child);
            if (index.Origin < 0 && IsIndexOrigin(E, child))
                index.Origin = i;
        }
        Accumulate(index);
    }
};

} // namespace

TChildInkKeep::TChildInkKeep(TElement& Box)
    : fTop(INT32_MAX), fBottom(INT32_MIN)
{
    THtDocument* doc = Box.Document();
    const TElementStyle* s = Box.Style();
    if (!doc || !doc->KeepsInk || !s || s->Display() == dsInline || typeid(Box) != typeid(TElement))
        return;
    fBox = &Box;
    if (const int32_t n = Box.Count(); n >= InkIndexedChildren && PlainChain()) {
        if (!doc->LayoutInkIndex)
            doc->LayoutInkIndex = std::make_shared<TInkIndex>();
        fIndex = &doc->LayoutInkIndex->Children[&Box];
        fIndex->MinTop.assign(size_t(n), INT32_MIN);
        fIndex->MaxBottom.assign(size_t(n), INT32_MAX);
        fIndex->Origin = -1;
    }
}

bool TChildInkKeep::PlainChain()
{
    if (fPlainChain < 0)
        fPlainChain = InPlainChain(*fBox);
    return fPlainChain > 0;
}

void TChildInkKeep::Add(TElement& Child, int32_t Index)
{
    if (!fBox || fFailed)
        return;
    switch (StateAfterLayout(Child)) {
    case TChildState::Final:
        // Blanks and hidden boxes: the marks they get paint nothing, so they may be set
        // inside any kind of element.
        TInkWalk(nullptr, false).Measure(Child, false, false);
        break;
    case TChildState::Block:
        // Its box is placed for good in the box's content, and everything inside it was
        // measured when its own layout ended (or it holds nothing). Its mark lets painting
        // pass it by, which only the insides of plain boxes allow.
        if (Child.Container != fBox ||
            !(Child.Flags[efContentInkKept] || (Child.Count() == 0 && !Child.Before() && !Child.After())) ||
            !PlainChain()) {
            fFailed = true;
            return;
        }
        TInkWalk(nullptr, true).Measure(Child, false, false);
        Child.SetFlag(efInkSettled, true);
        break;
    case TChildState::Inline:
        fLeft = true;
        return;
    case TChildState::Unsettled:
        fFailed = true;
        return;
    }
    TInk content;
    content.Top = fTop;
    content.Bottom = fBottom;
    content.Unbounded = fUnbounded;
    if (!TInkWalk::AddToContent(*fBox, Child, content)) {
        fFailed = true;
        return;
    }
    fTop = content.Top;
    fBottom = content.Bottom;
    fUnbounded = content.Unbounded;
    if (fIndex && !fLeft) {
        std::tie(fIndex->MinTop[size_t(Index)], fIndex->MaxBottom[size_t(Index)]) =
            TInkWalk::IndexedReach(*fBox, Child);
        if (fIndex->Origin < 0 && TInkWalk::IsIndexOrigin(*fBox, Child))
            fIndex->Origin = Index;
    }
}

void TChildInkKeep::Close()
{
    if (!fBox)
        return;
    // Children left to the box's end are indexed there, with the rest read again.
    if (fIndex && !fLeft && !fFailed)
        TInkWalk::Accumulate(*fIndex);
    fBox->SetFlag(efInkChildrenKept, !fFailed);
    fBox->SetFlag(efInkChildrenLeft, fLeft);
    fBox->InkTop = fUnbounded ? INT32_MIN : fTop;
    fBox->InkBottom = fUnbounded ? INT32_MAX : fBottom;
}

void MarkInkUnknown(TElement& E)
{
    MarkForeign(E, false);
}

void MarkInkUnknownRest(TElement& E)
{
    MarkForeign(E, true);
}

void TElement::KeepContentInk()
{
    const bool childrenKept = Flags[efInkChildrenKept];
    const bool childrenLeft = Flags[efInkChildrenLeft];
    Flags.reset(efContentInkKept).reset(efInkChildrenKept).reset(efInkChildrenLeft);
    THtDocument* doc = Document();
    if (!doc || !doc->KeepsInk || !fStyle)
        return;
    // Lines taken from an earlier layout reach as far as they did then; lines laid out
    // afresh and kept for later layouts keep their reach with them. A long box's content
    // is indexed by each layout anew, and is measured anew.
    TKeptLines* lines = SelfFlow ? SelfFlow->Kept.get() : nullptr;
    if (lines && lines->Taken) {
        if (lines->InkKept) {
            InkTop = lines->InkTop;
            InkBottom = lines->InkBottom;
            SetFlag(efContentInkKept, true);
        }
        return;
    }
    MeasureContentInk(childrenKept, childrenLeft);
    if (lines && lines->Stamp != 0) {
        lines->InkKept = Flags[efContentInkKept] && Count() < InkIndexedChildren;
        lines->InkTop = InkTop;
        lines->InkBottom = InkBottom;
    }
}

void TElement::MeasureContentInk(bool ChildrenKept, bool ChildrenLeft)
{
    THtDocument* doc = Document();
    if ((Count() == 0 && !Before() && !After()) || (Count() > 0 && !ChildrenKept))
        return;
    // The content a box clips adds nothing to its reach (where the box reaches everywhere,
    // nothing else counts anyway).
    const bool clipped = (fStyle->Display() == dsBlock || fStyle->Display() == dsInlineBlock) && ClipsContent(*fStyle);
    TInk content; // the children measured as they were laid out (TChildInkKeep::Close)
    if (Count() > 0 && !clipped) {
        if (InkTop == INT32_MIN)
            content.Unbounded = true;
        else if (InkTop <= InkBottom)
            content.Add(InkTop, InkBottom);
    }
    TInkIndex* index = nullptr;
    if (ChildrenLeft && Count() >= InkIndexedChildren && InPlainChain(*this)) {
        if (!doc->LayoutInkIndex)
            doc->LayoutInkIndex = std::make_shared<TInkIndex>();
        index = doc->LayoutInkIndex.get();
    }
    if (!TInkWalk(nullptr, false).KeepContent(*this, content, ChildrenLeft, clipped, index))
        return;
    InkTop = content.Unbounded ? INT32_MIN : content.Top;
    InkBottom = content.Unbounded ? INT32_MAX : content.Bottom;
    SetFlag(efContentInkKept, true);
}

void THtDocument::UpdateInkBounds(bool AfterLayout)
{
    // The walk right after a layout adds to the indexes that layout made.
    std::shared_ptr<TInkIndex> index = std::move(LayoutInkIndex);
    if (!AfterLayout || !index)
        index = std::make_shared<TInkIndex>();
    LayoutInkIndex.reset();
    const uint32_t stamp = LayoutKeepStamp();
    TInkWalk(index.get(), AfterLayout, stamp != 0 && stamp == InkWalkStamp).Measure(*this, false, true);
    InkWalkStamp = stamp;
    InkIndex = std::move(index);
    InkBoundsValid = true;
}
