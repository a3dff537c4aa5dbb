#include "html/engine/layout/flow.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/layout/layout_steps.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const TSurface* PagedSurface(const TElement* Container)
{
    const THtDocument* doc = Container ? Container->Document() : nullptr;
    const TSurface* s = doc ? doc->Surface.get() : nullptr;
    return s && s->Paged() ? s : nullptr;
}

// The paged surface on which the container's lines break at the page end: any box's but
// a running box's, which stands whole at the paper's edge of every page.
const TSurface* BreakingSurface(const TElement* Container)
{
    const TSurface* s = PagedSurface(Container);
    return s && !Container->InRunningBox() ? s : nullptr;
}

} // namespace

TFlow::TFlow(TElement* AContainer)
    : fLines{TLineInfo()}, Container(AContainer)
{
}

int32_t TFlow::ContainerLineHeight() const
{
    const TElementStyle* s = Container ? Container->Style() : nullptr;
    return s ? s->LineHeight.MeasureToPixels() : 0;
}

void TFlow::ThrowNoLine()
{
    throw Exception(QStringLiteral("flow line index out of range"));
}

void TFlow::Reset(bool Calc)
{
    Line = 0;
    if (Calc) {
        fLines.assign(1, TLineInfo());
        if (Container) {
            // Without a float on the container chain both offsets are 0: the chain is
            // looked up once for the two.
            if (layout::FloatsOnContainerChain(Container)) {
                fLines[0].LeftOffset = Container->GetLeft(0, 0, nullptr);
                fLines[0].RightOffset = Container->GetRight(0, 0, nullptr);
            }
            fLines[0].Height = ContainerLineHeight();
        }
        Height = 0;
        ContainerDeclaredWidth.reset();
        ContainerAncestorsShown.reset();
    } else {
        while (fLines.size() > 1 && fLines.back().Height == 0)
            fLines.pop_back();
    }
    X = 0;
    Y = 0;
    ContentWidth = 0;
    WordWidth = 0;
    HoldsFrom = INT32_MIN;
    HoldsTo = INT32_MAX;
    RightToLeftSeen = false;
}

int32_t TFlow::LineTopOnSurface(const TLineInfo& L) const
{
    return Container->GetSurfaceTop() + Container->InnerRect.Top + L.Y;
}

bool TFlow::FitsOnPage(const TLineInfo& L) const
{
    // The page's band ends at the page bottom: a line below it would be cut by the band
    // or stand in the bottom margin.
    const THtDocument* doc = Container->Document();
    return doc && LineTopOnSurface(L) + L.Height <= doc->PageBottom();
}

void TFlow::NextLine(bool Calc, bool SetWidth, TElement* Sender)
{
    if (!Container)
        throw Exception(QStringLiteral("No container assigned to flow"));
    TLineInfo& current = *GetLine(Line);
    if (Calc) {
        if (IsLineStart() && current.Height == 0)
            return;
        const bool floats = layout::FloatsOnContainerChain(Container);
        current.LeftOffset = floats ? Container->GetLeft(Y, Y + current.Height, Sender) : 0;
        current.RightOffset = floats ? Container->GetRight(Y, Y + current.Height, Sender) : 0;
        current.Width = std::abs(X);
        if (SetWidth)
            ContentWidth = std::max(ContentWidth, current.Width);
    } else if (const TSurface* paged = BreakingSurface(Container)) {
        // A line that does not fit the page stays for the next page, and so does the
        // current one when a short next line would be left alone below the page end.
        if (!FitsOnPage(current))
            return;
        if (const TLineInfo* next = FindLine(Line + 1))
            if (next->Height < paged->Pages->PageHeight / 10 && !FitsOnPage(*next))
                return;
        // A line with height that ends inside the page's band is content of this page.
        if (current.Height > 0)
            if (THtDocument* doc = Container->Document();
                doc && LineTopOnSurface(current) + current.Height > doc->PageBand().Top)
                doc->PagePrinted = true;
    }
    Y += current.Height;
    if (Calc)
        Height = std::max(Height, Y);
    ++Line;
    if (Line >= LineCount()) {
        TLineInfo added;
        added.Y = Y;
        fLines.push_back(added);
    }
    TLineInfo& opened = fLines[size_t(Line)];
    if (Calc) {
        opened.Y = Y;
        opened.Align = fLines[size_t(Line - 1)].Align;
        opened.Height = ContainerLineHeight();
    } else {
        Y = opened.Y;
        if (PagedSurface(Container))
            FirstLinetoPrint = Line;
    }
    X = 0;
}

bool TFlow::GotoLine(int32_t NewLine, TElement* Sender)
{
    const TSurface* paged = Container ? PagedSurface(Container) : nullptr;
    // Floats and positioned boxes break at the page end as the flow beside them does.
    const bool pageBreaks = paged && BreakingSurface(Container);
    const THtDocument* doc = pageBreaks ? Container->Document() : nullptr;
    const int32_t pageBottom = doc ? doc->PageBottom() : 0;
    const int32_t pageHeight = paged ? CurrentPageHeight(paged) : 0;
    // A line that the page end would cut moves to the next page when it is short (less
    // than a quarter page), and when it holds inline content (text beside an image)
    // that fits on a page and this page has room above it: such a line cannot break.
    const TRect band = doc ? doc->PageBand() : TRect{};
    const bool inlineContent = Sender && !(Sender->OwnsStyle() && Sender->Style() &&
                                           (Sender->Style()->Display() == dsBlock ||
                                            Sender->Style()->Display() == dsTable ||
                                            Sender->Style()->Display() == dsListItem));
    const auto moves = [&](const TLineInfo& L, int32_t Top) {
        if (Top + L.Height <= pageBottom)
            return false;
        return L.Height < pageHeight / 4 || (inlineContent && L.Height <= band.Height() && Top > band.Top);
    };
    if (pageBreaks) {
        const TLineInfo& current = *GetLine(Line);
        const int32_t top = LineTopOnSurface(current);
        if (pageBottom < top || moves(current, top))
            return false;
    }
    if (NewLine == Line)
        return true;
    if (paged && NewLine >= LineCount())
        return false;
    if (!paged && Container && NewLine > Line && NewLine < LineCount()) {
        // On screen no page stops the flow: straight to the line, as stepping would end.
        Line = NewLine;
        Y = fLines[size_t(Line)].Y;
        X = 0;
        return true;
    }
    while (Line < NewLine) {
        if (pageBreaks) {
            if (const TLineInfo* next = FindLine(Line + 1)) {
                const int32_t top = LineTopOnSurface(*next);
                if (top > pageBottom || (top + next->Height > pageBottom && next->Height < pageHeight / 3) ||
                    (inlineContent && Line + 1 == NewLine && moves(*next, top))) {
                    FirstLinetoPrint = Line;
                    return false;
                }
            }
        }
        const int32_t before = Line;
        NextLine(false, true, Sender);
        if (Line == before) {
            // The page stopped the flow: the rest is printed on the next page.
            FirstLinetoPrint = Line;
            return false;
        }
    }
    return true;
}

void TFlow::StopAt(int32_t ALine)
{
    FirstLinetoPrint = ALine;
    THtDocument* doc = Container ? Container->Document() : nullptr;
    if (!doc)
        return;
    const TLineInfo* line = FindLine(ALine);
    doc->PageStopsAt(line ? LineTopOnSurface(*line) : Container->GetSurfaceTop() + Container->InnerRect.Top + Height);
}

int32_t TFlow::SpaceLeft(int32_t BlockHeight, const TElement* E) const
{
    int32_t space = R.Width() - X;
    if (Container)
        space -= Container->GetRight(Y, Y + BlockHeight, E) + Container->GetLeft(Y, Y + BlockHeight, E);
    return space;
}

int32_t TFlow::AlignOffset(int32_t ALine) const
{
    const TLineInfo* L = FindLine(ALine);
    if (!L)
        return 0;
    switch (L->Align) {
    case thRightJustify:
        return R.Width() - L->Width - L->RightOffset - L->LeftOffset;
    case thCenter:
        return (R.Width() - L->LeftOffset - L->Width - L->RightOffset) / 2; // halves towards zero
    default:
        return 0;
    }
}

int32_t TFlow::LineOffset(int32_t ALine) const
{
    const TLineInfo* L = FindLine(ALine);
    return L ? L->LeftOffset + AlignOffset(ALine) : 0;
}

TElement* TFlow::GetLineElement(int32_t ALine, int32_t AX) const
{
    if (!Container)
        return nullptr;
    TElement* best = nullptr;
    int32_t bestDistance = 10000;
    for (int32_t i = 0; i < Container->Count() && bestDistance > 0; ++i) {
        TElement* e = Container->Element(i);
        if (e->IsOutOfFlow() || !e->Visible() || ALine < e->StartLine || ALine > e->EndLine)
            continue;
        const TRect r = e->Rects(ALine - e->StartLine);
        const int32_t distance = AX < r.Left ? r.Left - AX : AX > r.Right ? AX - r.Right : 0;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = e;
        }
    }
    return best;
}

TFlowBookmark::TFlowBookmark(const TFlow& F)
    : fLineCount(F.fLines.size()), fCurrentLine(*F.GetLine(F.Line)), fX(F.X), fY(F.Y), fLine(F.Line),
      fHeight(F.Height), fContentWidth(F.ContentWidth), fWordWidth(F.WordWidth)
{
}

void TFlowBookmark::Restore(TFlow& F) const
{
    F.fLines.resize(fLineCount);
    F.fLines[size_t(fLine)] = fCurrentLine;
    F.X = fX;
    F.Y = fY;
    F.Line = fLine;
    F.Height = fHeight;
    F.ContentWidth = fContentWidth;
    F.WordWidth = fWordWidth;
}
