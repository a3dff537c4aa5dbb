// Gives arbitrary text to a document inside an svg element (or as a whole document, by
// the mode byte): the markup parser with "/>" closing tags and unclosed shapes put beside
// each other, the shapes' attributes, the view box, then layout, painting with the svg's
// clip and the text's scale, and hit tests. Nothing may crash, hang or read past the text.
#include "fuzz_application.h"
#include "fuzz_input.h"

#include "html/controls/controls_library.h"
#include "html/engine/document/document.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_measurer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOffscreenApplication<QGuiApplication>("fuzz_svg_fragment", [] {
        InitializeControlsLibrary();
        SetTextMeasurer(std::make_shared<TFixedTextMeasurer>());
    });
    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;
    if (mode & 2) {
        static const char* const viewBoxes[] = {"", "viewBox='0 0 24 24'", "viewBox='0 0 1 1000'",
                                                "viewBox='-5 -5 5 5'"};
        text = QStringLiteral("<svg width=48 height=48 %1>").arg(QString::fromUtf8(viewBoxes[(mode >> 2) & 3])) +
               text + QStringLiteral("</svg><p>after</p>");
    }

    QImage image = NewBitmapImage(64, 64);
    TCanvas canvas(&image);
    THtDocument doc;
    doc.Parse(text);
    doc.DrawRect = Rect(0, 0, 64, 64);
    doc.CalcSize(64);
    doc.Draw(&canvas, Rect(0, 0, 64, 64));
    for (TElement* e = doc.NextElement(); e; e = e->NextElement())
        for (const int32_t x : {0, 7, 30, 63})
            (void)e->HitTest(x, x / 2, false);
    return 0;
}
