/*
 * Prints recorded pages through one QPainter that lives as long as the job. BeginDoc opens it on
 * the QPrinter, DrawMetafile and NewPage need it open and raise without it, and EndDoc closes it;
 * its presence is what Printing reports. Paper and output file belong to the QPrinter and are set
 * before BeginDoc. The print dialog works on the same QPrinter, so the choices made there apply to
 * the next job.
 */
#include "platform/printing/printer.h"

#include "platform/runtime/exception.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

TPrinter* gPrinter = nullptr;

void FreePrinter()
{
    // Cleared after freeing, so that a later call of Printer makes a new object instead of using a
    // dangling pointer.
    delete gPrinter;
    gPrinter = nullptr;
}

} // namespace

TPrinter::TPrinter() : fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // A recorded page holds its own margins: it is drawn over the whole sheet, not inside
    // the printer's margins as well.
    fPrinter->setFullPage(true);
}

void TPrinter::SetPageSize(int32_t WidthMM, int32_t HeightMM)
{
    if (WidthMM <= 0 || HeightMM <= 0)
        return;
    // Qt takes the size upright and the turn separately: 297 x 210 becomes 210 x 297 with
    // Landscape.
    const bool landscape = WidthMM > HeightMM;
    const QSizeF upright(std::min(WidthMM, HeightMM), std::max(WidthMM, HeightMM));
    fPrinter->setPageSize(QPageSize(upright, QPageSize::Millimeter));
    fPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

TPrinter::~TPrinter()
{
    if (fPainter)
        fPainter->end();
}

void TPrinter::SetOutputFileName(const QString& pdfFileName)
{
    fPrinter->setOutputFormat(pdfFileName.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    fPrinter->setOutputFileName(pdfFileName);
}

void TPrinter::BeginDoc()
{
    if (fPainter)
        throw Exception(QStringLiteral("Printing in progress"));
    fPrinter->setDocName(fTitle);
    auto painter = std::make_unique<QPainter>();
    // The painter moves into fPainter only once it has started, so after a failed start Printing
    // stays false and BeginDoc can be tried again.
    if (!painter->begin(fPrinter.get()))
        throw Exception(QStringLiteral("The printer could not start the print job"));
    fPainter = std::move(painter);
}

void TPrinter::NewPage()
{
    if (!fPainter)
        throw Exception(QStringLiteral("Printer is not printing"));
    if (!fPrinter->newPage())
        throw Exception(QStringLiteral("The printer could not start a new page"));
}

void TPrinter::DrawMetafile(const TGPMetafile& page)
{
    if (!fPainter)
        throw Exception(QStringLiteral("Printer is not printing"));
    TCanvas canvas(fPainter.get());
    TGPGraphics graphics(canvas);
    const float paperWidth = float(fPrinter->width()), paperHeight = float(fPrinter->height());
    // A page without a size fills the whole sheet. Otherwise the smaller ratio wins: a 1000 x 1000
    // page on 2000 x 3000 paper gets scale 2, is drawn 2000 x 2000 and starts at (0, 500).
    float width = paperWidth, height = paperHeight;
    if (page.GetWidth() > 0 && page.GetHeight() > 0) {
        // The page keeps its proportions: circles stay round on paper of another shape.
        const float scale = std::min(paperWidth / float(page.GetWidth()), paperHeight / float(page.GetHeight()));
        width = float(page.GetWidth()) * scale;
        height = float(page.GetHeight()) * scale;
    }
    graphics.DrawImage(page, {(paperWidth - width) / 2, (paperHeight - height) / 2, width, height});
}

void TPrinter::EndDoc()
{
    if (!fPainter)
        return;
    // Taken out of the field first, so the printer counts as idle from here on.
    std::unique_ptr<QPainter> painter = std::move(fPainter);
    painter->end();
}

TPrinter& Printer()
{
    if (!gPrinter) {
        gPrinter = new TPrinter();
        qAddPostRoutine(FreePrinter);
    }
    return *gPrinter;
}

bool TQtPrintDialog::Execute()
{
    QPrintDialog dialog(&fPrinter.QtPrinter(), fParent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(MinPage, MaxPage);
    dialog.setFromTo(FromPage, ToPage);
    // Cancelling leaves the range fields as the caller set them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        PrintRange = prPageNums;
        FromPage = dialog.fromPage();
        ToPage = dialog.toPage();
        break;
    case QAbstractPrintDialog::Selection: PrintRange = prSelection; break;
    default: PrintRange = prAllPages; break;
    }
    return true;
}
