// The whole pipeline on the shared corpus at a width of 1024: parsing with the first
// computation of every style, layout, and the paint of the first 1024 x 768 view. The
// counters split each run into those three phases (milliseconds, averaged).
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"

#include "bench/support/corpus_style_sheet.h"
#include "bench/support/gui_benchmark_main.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Pipeline(benchmark::State& state, const char* file)
{
    InitializeEngine();
    const QString html = CorpusFileText(file);
    QImage view = NewBitmapImage(kWidth, kHeight);
    double parse = 0, layout = 0, paint = 0;
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        auto doc = std::make_unique<THtDocument>();
        doc->Parse(html);
        const auto t1 = clock::now();
        doc->DrawRect = Rect(0, 0, kWidth, kHeight);
        doc->CalcSize(0);
        const auto t2 = clock::now();
        {
            view.fill(Qt::white);
            TCanvas canvas(&view);
            doc->Draw(&canvas, Rect(0, 0, kWidth, kHeight));
        }
        const auto t3 = clock::now();
        benchmark::DoNotOptimize(view.constBits());
        parse += Milliseconds(t1 - t0);
        layout += Milliseconds(t2 - t1);
        paint += Milliseconds(t3 - t2);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["parse_style_ms"] = parse / n;
    state.counters["layout_ms"] = layout / n;
    state.counters["paint_ms"] = paint / n;
}
// The paint of the first view alone, on a document parsed and laid out once.
void BM_PaintFirstView(benchmark::State& state, const char* file)
{
    InitializeEngine();
    THtDocument doc;
    doc.Parse(CorpusFileText(file));
    doc.DrawRect = Rect(0, 0, kWidth, kHeight);
    doc.CalcSize(0);
    QImage view = NewBitmapImage(kWidth, kHeight);
    for (auto _ : state) {
        TCanvas canvas(&view);
        doc.ResetCache();
        doc.Draw(&canvas, Rect(0, 0, kWidth, kHeight));
    }
}
BENCHMARK_CAPTURE(BM_PaintFirstView, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintFirstView, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintFirstView, css, "css.html")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Pipeline, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, css, "css.html")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
