// A host of the engine alone: a panel shows page.html, whose style sheet lies in css/,
// answers a click on a link inside a paragraph, and the page is printed to the PDF file
// named by the first argument. It runs offscreen and clicks with QTest, so it needs no
// display.
#include "html/controls/controls_library.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/engine_registry.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/printing/printer.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

// The page and its style sheet are text files in the program's folder; a name leading
// out of it ("..", a path elsewhere) or a missing file gives nothing.
QString ReadText(THtDocument*, const QString& Url, TElement*)
{
    try {
        return QString::fromUtf8(ReadLocalFile(Url));
    } catch (const Exception&) {
        return {};
    }
}

// Images are bytes, read by a resolver of their own: decoded as text they would be lost.
QByteArray ReadImage(THtDocument*, const QString& Url, TElement*)
{
    return THtDocument::ImageFiletoBytes(Url);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_host OUTPUT.pdf\n");
        return 2;
    }
    InitializeControlsLibrary(); // starts the engine too
    {
        const QString page = ReadText(nullptr, QStringLiteral("page.html"), nullptr);
        THtPanel panel;
        panel.resize(480, 320);
        panel.OnGetURL = ReadText; // images: the panel reads them from the program's folder
        panel.OnUrlClick = [](TElement* Link) {
            std::printf("Link: %s\n", qPrintable(Link->GetAttr(u"href")));
        };
        // Every element under the pointer, from the innermost outwards.
        panel.OnElementClick = [](TElement* E) {
            if (!E->Id().isEmpty())
                std::printf("Clicked: %s#%s\n", qPrintable(E->Tag()), qPrintable(E->Id()));
        };
        panel.SetHTMLText(page);
        panel.show();
        panel.grab(); // the first paint, as an event loop would make it: the page takes the mouse

        // A click on the link, where the page shows it.
        const TPoint at = panel.Doc()->GetElementbyId(QStringLiteral("guide"))->AbsolutePosition();
        QTest::mouseClick(panel.Viewport(), Qt::LeftButton, {}, QPoint(at.X + 2, at.Y + 2));

        // Printing lays the page out again, into pages, in a document of its own.
        THtDocumentPtr print = NewHtDocument();
        print->OnGetUrl = ReadText;
        print->OnGetImage = ReadImage;
        print->Parse(page);
        print->GeneratePagesforPrint(210, 297); // A4, in millimetres
        TPrinter printer;
        printer.SetOutputFileName(QString::fromLocal8Bit(argv[1]));
        print->Surface->Pages->Print(nullptr, printer);
        std::printf("Printed %d page(s)\n", print->Surface->Pages->Count());
    }
    FinalizeEngine();
    return 0;
}
