// htmlrender: parses an HTML file, lays it out at a width and paints the whole page into
// a PNG file, without a window.
//
//   htmlrender INPUT.html OUTPUT.png [--width N] [--height N] [--css FILE] [--scale F]
//
// --width and --height give the view the page is laid out in, in CSS pixels (1024 x 768
// by default; vh units and boxes placed at the bottom follow the height), --css a style
// sheet parsed into the document's sheet before the page, --scale the number of image
// pixels per CSS pixel (1 by default). The image is the view's width wide and covers the
// whole page, at least the view's height, painted on white with black as the root's text
// colour. Images and style sheets the page refers to are read from the page's folder.
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/controls/controls_library.h"
#include "html/markup/graphics/surface.h"
#include "platform/system/application.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "tools/page_loader.h"
#include "tools/text_file.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr int32_t kMaxImageSide = 32768; // larger pages are cut off at the bottom

void Usage()
{
    std::fprintf(stderr,
                 "usage: htmlrender INPUT.html OUTPUT.png [--width N] [--height N] [--css FILE] [--scale F]\n");
}

struct TOptions
{
    QString Input, Output, Css;
    int32_t Width = 1024;
    int32_t Height = 768;
    double Scale = 1;
};

// False (after a message) for arguments that make no sense.
bool ReadOptions(QStringList args, TOptions& O)
{
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--width" || a == u"--height" || a == u"--css" || a == u"--scale") {
            if (args.isEmpty()) {
                std::fprintf(stderr, "htmlrender: %s needs a value\n", qPrintable(a));
                return false;
            }
            const QString v = args.takeFirst();
            bool ok = true;
            if (a == u"--width") {
                O.Width = v.toInt(&ok);
                ok = ok && O.Width > 0 && O.Width <= kMaxImageSide;
            } else if (a == u"--height") {
                O.Height = v.toInt(&ok);
                ok = ok && O.Height > 0 && O.Height <= kMaxImageSide;
            } else if (a == u"--scale") {
                O.Scale = v.toDouble(&ok);
                ok = ok && O.Scale >= 0.1 && O.Scale <= 8;
            } else {
                O.Css = v;
            }
            if (!ok) {
                std::fprintf(stderr, "htmlrender: bad value for %s: %s\n", qPrintable(a), qPrintable(v));
                return false;
            }
        } else if (a.startsWith(u"--")) {
            std::fprintf(stderr, "htmlrender: unknown option %s\n", qPrintable(a));
            return false;
        } else {
            files << a;
        }
    }
    if (files.size() != 2) {
        Usage();
        return false;
    }
    O.Input = files[0];
    O.Output = files[1];
    return true;
}

int32_t Device(double cssPixels, double scale)
{
    return int32_t(std::clamp(std::ceil(cssPixels * scale), 1.0, double(kMaxImageSide)));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application: check boxes are drawn in the style of the platform's widgets.
    const std::unique_ptr<QGuiApplication> application = NewApplication(argc, argv);
    QGuiApplication& app = *application;
    TOptions options;
    if (!ReadOptions(app.arguments().mid(1), options))
        return 2;
    QString html, css;
    for (const auto& [name, text] : {std::pair{options.Input, &html}, std::pair{options.Css, &css}})
        if (!name.isEmpty() && !ReadTextFile(name, *text)) {
            std::fprintf(stderr, "htmlrender: cannot read %s\n", qPrintable(name));
            return 1;
        }
    TPageLoader loader = TPageLoader::ForPage(options.Input);
    try {
        InitializeControlsLibrary();
        THtDocument doc;
        loader.Attach(doc);
        // Opaque black, as the HTML panel gives its documents: what takes the root's
        // colour (text, list markers, borders) is visible without a colour of its own.
        doc.Style()->SetTextColor(0xFF000000);
        doc.Surface->SetScaleFactor(float(options.Scale));
        doc.AdaptiveZoom = true; // the window is the image; the layout width is in CSS pixels
        if (!css.isEmpty())
            doc.Styles->Parse(css);
        doc.Parse(html);

        const int32_t width = Device(options.Width, options.Scale);
        doc.DrawRect = Rect(0, 0, width, Device(options.Height, options.Scale));
        doc.CalcSize(0);
        const int32_t height = Device(std::max(doc.CalcHeight, options.Height), options.Scale);

        QImage image = NewBitmapImage(width, height);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            doc.Draw(&canvas, Rect(0, 0, width, height));
        }
        if (!image.save(options.Output, "PNG")) {
            std::fprintf(stderr, "htmlrender: cannot write %s\n", qPrintable(options.Output));
            return 1;
        }
        std::printf("%s: %d x %d pixels\n", qPrintable(options.Output), width, height);
    } catch (const Exception& e) {
        std::fprintf(stderr, "htmlrender: %s\n", e.what());
        return 1;
    }
    for (const QString& failure : loader.Failures())
        std::fprintf(stderr, "htmlrender: not loaded: %s\n", qPrintable(failure));
    return 0;
}
