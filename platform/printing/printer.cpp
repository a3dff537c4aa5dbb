#include "platform/printing/printer.h"

#include "platform/runtime/exception.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

TPrinter* gPrinter = nullptr;

void FreePrinter()
{
    delete gPrinter;
    gPrinter = nullptr;
}

} // namespace

TPrinter::TPrinter() : fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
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
    graphics.DrawImage(page, {0, 0, float(fPrinter->width()), float(fPrinter->height())});
}

void TPrinter::EndDoc()
{
    if (!fPainter)
        return;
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
