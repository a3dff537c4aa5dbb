#pragma once

#include "platform/printing/print_target.h"

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// The system printer through Qt. With an output file name set, jobs go into that PDF
// file instead, which needs no printer and no display.
class TPrinter final : public TPrintTarget
{
public:
    TPrinter();
    ~TPrinter() override;

    QPrinter& QtPrinter() { return *fPrinter; }
    void SetOutputFileName(const QString& pdfFileName);
    bool Printing() const { return fPainter != nullptr; }

    void SetTitle(const QString& title) override { fTitle = title; }
    // Chooses paper of that size, turned for landscape.
    void SetPageSize(int32_t WidthMM, int32_t HeightMM) override;
    void BeginDoc() override;
    void NewPage() override;
    void DrawMetafile(const TGPMetafile& page) override;
    void EndDoc() override;

private:
    std::unique_ptr<QPrinter> fPrinter;
    std::unique_ptr<QPainter> fPainter;
    QString fTitle;
};

// The application's printer, made on first use and freed with the application object.
TPrinter& Printer();

// Qt's print dialog for a printer, offering the page range.
class TQtPrintDialog final : public TPrintDialog
{
public:
    explicit TQtPrintDialog(TPrinter& printer, QWidget* parent = nullptr)
        : fPrinter(printer), fParent(parent)
    {
    }
    bool Execute() override;

private:
    TPrinter& fPrinter;
    QWidget* fParent;
};
