// A host of the engine alone: a panel shows page.html, whose style sheet lies in css/,
// between a label and a list box in the window's layout; the host scrolls the panel to a
// link below its view and clicks it there, the list box lists the elements the click
// reached, and the page is printed to the PDF file named by the first argument. It runs
// offscreen and clicks with QTest, so it needs no display.
#include "html/controls/controls_library.h"
#include "html/controls/label/ht_label.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/engine_registry.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/printing/printer.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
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
        // The layout places the controls as it places Qt's widgets: the label as high as
        // its caption, the panel and the list box sharing the rest, each at its width.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* label = new THtLabel(nullptr, &window);
        label->SetCaption(QStringLiteral("<b>page.html</b> and the elements a click reached"));
        auto* panel = new THtPanel(nullptr, &window);
        auto* clicked = new THtListBox(nullptr, &window);
        clicked->Loaded();
        layout->addWidget(label);
        layout->addWidget(panel);
        layout->addWidget(clicked);

        panel->OnGetURL = ReadText; // images: the panel reads them from the program's folder
        panel->OnUrlClick = [](TElement* Link) {
            std::printf("Link: %s\n", qPrintable(Link->GetAttr(u"href")));
        };
        // Every element under the pointer, from the innermost outwards.
        panel->OnElementClick = [clicked](TElement* E) {
            if (E->Id().isEmpty())
                return;
            std::printf("Clicked: %s#%s\n", qPrintable(E->Tag()), qPrintable(E->Id()));
            clicked->Items().Add(QStringLiteral("<b>%1</b>#%2").arg(E->Tag(), E->Id()));
        };
        panel->SetHTMLText(page);
        window.resize(480, 400);
        window.show();
        window.grab(); // the first paint, as an event loop would make it: the page takes the mouse

        // The link lies below the panel's view: the panel scrolls until it shows, and its
        // place is where the view shows it now, before the next paint.
        TElement* guide = panel->Doc()->GetElementbyId(QStringLiteral("guide"));
        panel->ScrollIntoView(guide);
        const TPoint at = guide->AbsolutePosition();
        QTest::mouseClick(panel->Viewport(), Qt::LeftButton, {}, QPoint(at.X + 2, at.Y + 2));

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
