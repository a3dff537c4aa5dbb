/*
 * Records paged output as one metafile per page, then renders, serialises or prints those pages.
 * SetPageSize fixes the size that NewPage gives to later pages; a surface records into a page's
 * Meta, which AsBitmap, AsMetaFileBytes and Print read back. CurrentPage is a bare pointer into
 * the owned list, so Clear resets it along with the pages.
 */
#include "html/markup/graphics/pages.h"

#include "html/markup/graphics/bitmap_io.h"
#include "platform/runtime/code_page.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/print_target.h"
#include "platform/printing/printer.h"
#include "platform/runtime/rounding.h"

#include <algorithm>

THtPage::THtPage(int32_t AWidth, int32_t AHeight, int32_t ANumber)
    : Number(ANumber), Width(AWidth), Height(AHeight), Meta(std::make_unique<TGPMetafile>(AWidth, AHeight))
{
}

THtPage::~THtPage() = default;

QString THtPage::AsBitmap(int32_t AWidth) const
{
    if (!Meta || Meta->IsRecording() || AWidth <= 0 || Width <= 0 || Height <= 0)
        return QString();
    // A page of 1260 x 1782 asked for at width 630 gets the height 630 * 1782 / 1260 = 891. The
    // product is formed in double, so it cannot overflow; a very flat page can still round to 0,
    // and a very tall one can exceed int32_t.
    int64_t height = RoundHalfEven(double(AWidth) * Height / Width);
    if (height <= 0 || height > INT32_MAX)
        return QString();
    QImage bitmap = NewBitmapImage(AWidth, int32_t(height));
    if (bitmap.isNull())
        return QString();
    bitmap.fill(Qt::white);
    {
        // The inner block ends the graphics object before the bitmap is read.
        TGPGraphics graphics(bitmap);
        graphics.DrawImage(*Meta, {0, 0, float(AWidth), float(height)});
    }
    return BitmapToString(bitmap);
}

QString THtPage::AsMetaFileString() const
{
    return BytesToLatin1String(AsMetaFileBytes());
}

QByteArray THtPage::AsMetaFileBytes() const
{
    return Meta ? Meta->Data() : QByteArray();
}

THtPages::THtPages() = default;

THtPages::~THtPages() = default;

void THtPages::SetPageSize(float WidthMM, float HeightMM, float DPI)
{
    PageWidthMM = int32_t(RoundHalfEven(WidthMM));
    PageHeightMM = int32_t(RoundHalfEven(HeightMM));
    // An inch is 25.4 mm: 210 mm at 96 DPI is 793.7, so 794 pixels.
    PageWidth = int32_t(RoundHalfEven(double(WidthMM) * DPI / 25.4));
    PageHeight = int32_t(RoundHalfEven(double(HeightMM) * DPI / 25.4));
}

THtPage* THtPages::NewPage()
{
    // Count() is read before the page joins the list, so the first page gets number 0.
    fPages.push_back(std::make_unique<THtPage>(PageWidth, PageHeight, Count()));
    CurrentPage = fPages.back().get();
    return CurrentPage;
}

void THtPages::Clear()
{
    CurrentPage = nullptr;
    fPages.clear();
}

void THtPages::Print(TPrintDialog* PrintDialog)
{
    Print(PrintDialog, Printer());
}

void THtPages::Print(TPrintDialog* PrintDialog, TPrintTarget& Target)
{
    int32_t from = 1, to = Count();
    // The paper the pages were made for, so that the dialog offers it and the sheets
    // match the pages.
    Target.SetPageSize(PageWidthMM, PageHeightMM);
    if (PrintDialog) {
        PrintDialog->MinPage = 1;
        PrintDialog->MaxPage = Count();
        PrintDialog->FromPage = 1;
        PrintDialog->ToPage = Count();
        if (!PrintDialog->Execute())
            return;
        if (PrintDialog->PrintRange == prPageNums) {
            from = PrintDialog->FromPage;
            to = PrintDialog->ToPage;
        }
    }
    // Page numbers here are 1-based and inclusive. A range of 3 to 9 on five pages becomes 3 to 5;
    // with no pages, to is 0 and the test below returns.
    from = std::max(from, 1);
    to = std::min(to, Count());
    if (from > to)
        return;

    // Pages without a title of their own leave the job the title the host gave the
    // printer.
    if (!Title.isEmpty())
        Target.SetTitle(Title);
    Target.BeginDoc();
    try {
        for (int32_t number = from; number <= to; ++number) {
            if (number > from)
                Target.NewPage();
            if (const TGPMetafile* meta = fPages[size_t(number - 1)]->Meta.get())
                Target.DrawMetafile(*meta);
        }
    } catch (...) {
        try {
            Target.EndDoc();
        } catch (...) {
            // the first failure is the one to report
        }
        throw;
    }
    Target.EndDoc();
}
