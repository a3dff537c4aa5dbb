// A host that prints notes.html, three chapters with a running header and footer, to the
// PDF file named by its first argument: the page size comes from the document's @page
// rule, each chapter starts a page, and every page's footer shows its number. It needs
// no printer and no display.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/printing/printer.h"
#include "platform/system/local_files.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: print_host OUTPUT.pdf\n");
        return 2;
    }
    InitializeEngine();
    {
        // A document of its own for printing.
        THtDocumentPtr doc = NewHtDocument();
        doc->Parse(QString::fromUtf8(ReadLocalFile(QStringLiteral("notes.html"))));
        // The @page rule's size, in millimetres (the page size of the pages comes from
        // the arguments of GeneratePagesforPrint).
        doc->GetPageBounds(coDefault, QString());
        std::printf("Page size: %d x %d mm\n", doc->PageWidth, doc->PageHeight);
        if (!doc->GeneratePagesforPrint(doc->PageWidth, doc->PageHeight))
            std::printf("The document did not end within %d pages\n", MaxPrintPages);

        // Print sets the printer's paper to the pages' size.
        THtPages& pages = *doc->Surface->Pages;
        pages.Title = QStringLiteral("Field notes");
        TPrinter printer;
        printer.SetOutputFileName(QString::fromLocal8Bit(argv[1]));
        pages.Print(nullptr, printer);
        std::printf("Printed %d page(s)\n", pages.Count());
    }
    FinalizeEngine();
    return 0;
}
