// Lays arbitrary text out as a text run (white-space mode, width and font size from the
// mode byte, fixed-metric glyphs), then draws it with a selection and asks every line
// the character lookups.
#include "fuzz_application.h"
#include "fuzz_input.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/layout/flow.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_measurer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

// Drawing text resolves fonts through fontconfig, whose caches live for the whole run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOffscreenApplication<QGuiApplication>("fuzz_text_layout", [] {
        InitializeEngine();
        SetTextMeasurer(std::make_shared<TFixedTextMeasurer>());
    });
    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    // Destruction runs backwards from here: doc, whose surface is given the canvas, goes first,
    // then the canvas that draws on image.
    QImage image = NewBitmapImage(64, 64);
    TCanvas canvas(&image);
    THtDocument doc;
    doc.Surface->SetCanvas(&canvas);
    doc.EnableSelection = true;
    auto* box = static_cast<TElement*>(doc.AddChild(TElement::NodeClass()));
    box->SetTag(QStringLiteral("div"));
    TElementStyle& S = *box->Style();
    S.SetDisplay(dsBlock);
    // The remainder keeps the cast between 0 and wsInherit. The shift leaves bits 1 to 7, so the
    // font size and line height bits below also sway the white-space mode.
    S.WhiteSpace = TWhiteSpace((mode >> 1) % (wsInherit + 1));
    // Mode 0x50 gives 5 * 3 = 15 px; with bits 4 to 6 clear the size is zero.
    S.FontSize.SetMeasureValue(float((mode >> 4) & 7) * 3); // 0 .. 21 px
    if (mode & 0x80)
        S.LineHeight.SetMeasureValue(1.5f);
    auto* run = static_cast<TTextElement*>(box->AddChild(TTextElement::NodeClass()));
    run->SetContent(text);

    TFlow& flow = *box->EnsureSelfFlow();
    // One flow serves all three widths, so each pass must reset it first. Drawing and lookups
    // below follow the 400 pass.
    for (const int32_t width : {1, 37, 400}) {
        flow.R = Rect(0, 0, width, 1000);
        flow.Reset(true);
        run->Calc(&flow);
        flow.NextLine(true, true, box);
    }

    // Counted from the run's own text, which need not be as long as the input. Positions start at
    // 1: n = 10 selects from 4 to 11, and n = 0 gives 1 and 1, an empty selection.
    const int32_t n = int32_t(run->Text().size());
    doc.Selection.StartElement = run;
    doc.Selection.StartPos = n / 3 + 1;
    doc.Selection.EndElement = run;
    doc.Selection.EndPos = n + 1;
    (void)run->SelectedText();
    flow.Reset(false);
    run->Draw(&canvas, &flow, 0);
    for (int32_t line = 0; line < int32_t(run->Lines.size()); ++line) {
        const TRect R = run->Rects(line);
        // Probes just outside both edges as well as inside: a line from 0 to 30 is asked at -1,
        // 15, 29 and 31.
        for (const int32_t x : {R.Left - 1, (R.Left + R.Right) / 2, R.Right - 1, R.Right + 1}) {
            (void)run->NearestSpace(x, line);
            (void)run->CharAtPoint(x, R.Top);
        }
    }
    // 0 and n + 2 lie outside the positions 1 to n + 1, so the lookups must withstand both.
    for (const int32_t p : {0, 1, n / 2, n, n + 1, n + 2}) {
        (void)run->CharPoint(p);
        (void)run->CharLine(p);
    }
    (void)run->FirstChar();
    (void)run->LastChar();
    return 0;
}
