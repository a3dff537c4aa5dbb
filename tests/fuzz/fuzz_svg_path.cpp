// Gives arbitrary text to a path element as its d, then draws it inside an svg whose
// ratios come from the mode byte, moves it by shifting the svg, and hit-tests and
// measures it: nothing may crash, hang, read past the text or become infinite.
#include "fuzz_application.h"
#include "fuzz_input.h"

#include "html/controls/controls_library.h"
#include "html/controls/svg/svg_path_element.h"
#include "html/engine/document/document.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"
#include "platform/graphics/text_measurer.h"

#include <QGuiApplication>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

void CheckFinite(const TGPRectF& R)
{
    if (!std::isfinite(R.X) || !std::isfinite(R.Y) || !std::isfinite(R.Width) || !std::isfinite(R.Height))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOffscreenApplication<QGuiApplication>("fuzz_svg_path", [] {
        InitializeControlsLibrary();
        SetTextMeasurer(std::make_shared<TFixedTextMeasurer>());
    });
    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    QImage image = NewBitmapImage(48, 48);
    TCanvas canvas(&image);
    THtDocument doc;
    doc.Surface->SetCanvas(&canvas);
    doc.Parse(QStringLiteral("<svg id=s style='width:40px;height:40px'"
                             " shape-rendering=crispEdges><path id=p fill=red stroke=blue/></svg>"));
    auto* svg = dynamic_cast<TSVGElement*>(doc.GetElementbyId(QStringLiteral("s")));
    auto* path = dynamic_cast<TSVGPathElement*>(doc.GetElementbyId(QStringLiteral("p")));
    if (!svg || !path)
        std::abort();
    if (mode & 2)
        svg->ShapeRendering = srDefault;
    static const double ratios[] = {1, 0.001, 2.5, 1000};
    svg->VXRatio = ratios[(mode >> 2) & 3];
    svg->VYRatio = ratios[(mode >> 4) & 3];
    path->ParsePath(text);
    CheckFinite(path->BasePath->GetBounds());

    doc.DrawRect = Rect(0, 0, 48, 48);
    doc.CalcSize(48);
    for (const int32_t shift : {0, 7}) {
        svg->OuterRect.Left += shift; // the path moves with its svg
        svg->CalcRects();
        path->DrawInline(&canvas, nullptr, path->Style()->ZIndex);
        if (path->Path)
            CheckFinite(path->PathRect);
        (void)path->InView();
        for (const int32_t x : {0, 5, 20, 47})
            (void)path->HitTest(x, x / 2, false);
    }
    return 0;
}
