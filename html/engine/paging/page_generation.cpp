// Paged output: the document drawn page after page into the surface's recorded pages,
// and the page change that tells where the next page starts.
#include "html/engine/document/document.h"

#include "html/engine/layout/flow.h"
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

} // namespace

bool THtDocument::GeneratePagesforPrint(int32_t PageWidthMM, int32_t PageHeightMM)
{
    TSurface& S = *Surface;
    S.StartPaging(PageWidthMM, PageHeightMM);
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
    });

    int32_t top = 0;
    for (int32_t page = 1;; ++page) {
        Draw(&canvas, Rect(0, top, pages.PageWidth, pages.PageHeight));
        if (Flags[efCompletelyDrawn])
            return true;
        if (page >= MaxPrintPages)
            return false;
        S.NewPage();
        PageChanged();
        int32_t next = NextRealTop + (InnerRect.Top - OuterRect.Top);
        // A page that would start where this one did (a box taller than the page with no
        // lines to break between) goes on one page's content further down instead, so the
        // box is printed in slices and the run ends.
        if (next >= top)
            next = top - std::max(1, PageBottom() - (InnerRect.Top - OuterRect.Top));
        top = next;
    }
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
    THtDocument* doc = Document();
    if (doc && SelfFlow && fStyle && fStyle->Display() != dsInline) {
        // The next page starts with the first line this element has not printed.
        const int32_t first = SelfFlow->FirstLinetoPrint;
        if (first > 0 && first < SelfFlow->LineCount())
            doc->NextRealTop = doc->RealTop() - RealTop() - InnerRect.Top - SelfFlow->GetLine(first)->Y;
    }
    for (int32_t i = 0; i < Count(); ++i)
        Element(i)->PageChanged();
}
