// Paged output: the document drawn page after page into the surface's recorded pages,
// each page starting with the highest content the page before it left out.
#include "html/engine/document/document.h"

#include "html/engine/layout/flow.h"
#include "html/engine/tables/table_element.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/runtime/on_exit.h"

#include <QImage>
#include <algorithm>

namespace {

// The layout height of the print document: tall enough for any page's content, so that
// nothing is laid out against the height of a window.
constexpr int32_t PrintLayoutHeight = 200000;

// Forgets what an earlier run printed of E, its pseudo-elements and its subtree: page
// breaks taken, lines printed, table rows printed.
void ForgetPrinting(TElement& E)
{
    E.Flags.reset(efPBBeforeProcessed);
    E.Flags.reset(efPBAfterProcessed);
    E.Flags.reset(efPBINsideProcessed);
    if (E.SelfFlow)
        E.SelfFlow->FirstLinetoPrint = 0;
    if (auto* table = dynamic_cast<TTableElement*>(&E)) {
        table->FirstRow = 0;
        table->LastPageRow = 0;
    }
    for (TElement* pseudo : {E.Before(), E.After()})
        if (pseudo)
            ForgetPrinting(*pseudo);
    for (int32_t i = 0; i < E.Count(); ++i)
        if (TElement* child = E.Element(i))
            ForgetPrinting(*child);
}

} // namespace

void THtDocument::ResetPaging()
{
    Page = 0;
    NextRealTop = 0;
    // The map tells what the pages show; the pages of an earlier run are gone.
    PrintedTextMap.clear();
    PrintedLines.clear();
    ForgetPrinting(*this);
    if (Surface->Pages) {
        Surface->SetMetafile(nullptr); // no recording goes on into a page that is gone
        Surface->Pages->Clear();
    }
}

TRect THtDocument::PageBand() const
{
    if (!Surface || !Surface->Paged())
        return InnerRect;
    const THtPages& pages = *Surface->Pages;
    const int32_t width = pages.CurrentPage ? pages.CurrentPage->Width : pages.PageWidth;
    return Rect(InnerRect.Left - OuterRect.Left, InnerRect.Top - OuterRect.Top,
                width - (OuterRect.Right - InnerRect.Right), PageBottom());
}

bool THtDocument::GeneratePagesforPrint(int32_t PageWidthMM, int32_t PageHeightMM)
{
    TSurface& S = *Surface;
    // Every run starts afresh, so the same document gives the same pages each time.
    ResetPaging();
    S.StartPaging(PageWidthMM, PageHeightMM);
    if (S.Pages->Count() == 0)
        S.NewPage();
    const THtPages& pages = *S.Pages;
    Media = cmPrint;
    RecalcStyles();
    DrawRect.Bottom = DrawRect.Top + PrintLayoutHeight;
    CalcSize(pages.PageWidth);

    // The paint entry wants a canvas; what it draws goes into the current page.
    QImage bitmap = NewBitmapImage(0, 0);
    TCanvas canvas(&bitmap);
    // The last page's recording ends, and nothing keeps the canvas once it goes.
    const TOnExit finish([this, &S] {
        S.SetMetafile(nullptr);
        S.SetCanvas(nullptr);
        DestCanvas = nullptr;
        PrintedLines.clear(); // it names elements, which may go once the run is over
    });

    const int32_t bandTop = InnerRect.Top - OuterRect.Top;
    int32_t top = 0;
    for (int32_t page = 1;; ++page) {
        PageStop = INT32_MAX;
        PagePrinted = false;
        PageForcedBreak = false;
        Draw(&canvas, Rect(0, top, pages.PageWidth, pages.PageHeight));
        if (Flags[efCompletelyDrawn])
            return true;
        if (page >= MaxPrintPages)
            return false;
        // The next page starts with the highest content this one left out, at the top
        // of its band; never below this page's band, whose content would be lost.
        const int32_t bottom = PageBottom();
        int32_t next = top - (std::min(PageStop, bottom) - bandTop);
        // A page that would start where this one did goes on where it did after a break
        // (taken once, it lets the box it moved print there); otherwise (a box taller
        // than the page with no lines to break between) one page's content further down,
        // so the box is printed in slices and the run ends.
        if (next >= top)
            next = PageForcedBreak ? top : top - std::max(1, bottom - bandTop);
        NextRealTop = next - bandTop;
        S.NewPage();
        PageChanged();
        top = next;
    }
}

bool THtDocument::PrintedBefore(const TElement* Run, int32_t Line) const
{
    const auto found = PrintedLines.find(Run);
    if (found == PrintedLines.end() || Line < 0 || Line >= int32_t(found->second.size()))
        return false;
    const int32_t page = found->second[size_t(Line)];
    return page > 0 && page <= Page;
}

void THtDocument::NotePrinted(const TElement* Run, int32_t Line, int32_t LineCount)
{
    if (Line < 0 || Line >= LineCount)
        return;
    std::vector<int32_t>& pages = PrintedLines[Run];
    pages.resize(size_t(LineCount));
    if (pages[size_t(Line)] == 0)
        pages[size_t(Line)] = Page + 1;
}

void THtDocument::PageChanged()
{
    ++Page;
    TElement::PageChanged();
}

void TElement::PageChanged()
{
    if (Flags[efPBAfterProcessed])
        return;
    CalcPosition();
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->PageChanged();
}
