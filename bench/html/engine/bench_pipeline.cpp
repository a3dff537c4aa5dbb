// The whole pipeline on the shared corpus and on the generated book at a width of 1024:
// parsing with the first computation of every style, layout, and the paint of the first
// 1024 x 768 view. The counters split each run into those three phases (milliseconds,
// averaged); the book's run also reports the heap bytes per node of the laid-out document.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"

#include "bench/support/corpus_style_sheet.h"
#include "bench/support/generated_book.h"
#include "bench/support/gui_benchmark_main.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The page a benchmark reads: a corpus file, or the generated book ("book", "book10" ten
// times as long).
QString PageText(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == u"book")
        return GeneratedBook();
    if (n == u"book10")
        return GeneratedBook(25000);
    return CorpusFileText(name);
}

int32_t NodeCount(const TElement& E)
{
    int32_t n = 1;
    for (int32_t i = 0; i < E.Count(); ++i)
        n += NodeCount(*E.Element(i));
    return n;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_Pipeline(benchmark::State& state, const char* file)
{
    InitializeEngine();
    const QString html = PageText(file);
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
    {
        // Heap held by one laid-out document (elements, styles, lines, text), per node.
        const size_t before = HeapInUse();
        auto doc = std::make_unique<THtDocument>();
        doc->Parse(html);
        doc->DrawRect = Rect(0, 0, kWidth, kHeight);
        doc->CalcSize(0);
        const size_t after = HeapInUse();
        const int32_t nodes = NodeCount(*doc);
        state.counters["nodes"] = nodes;
        state.counters["bytes_per_node"] = after > before ? double(after - before) / nodes : 0;
    }
    state.counters["parse_style_ms"] = parse / n;
    state.counters["layout_ms"] = layout / n;
    state.counters["paint_ms"] = paint / n;
}
// The paint of the first view alone, on a document parsed and laid out once.
void BM_PaintFirstView(benchmark::State& state, const char* file)
{
    InitializeEngine();
    THtDocument doc;
    doc.Parse(PageText(file));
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
BENCHMARK_CAPTURE(BM_PaintFirstView, book, "book")->Unit(benchmark::kMillisecond);
// Ten times the book: the first view's paint must cost the same.
BENCHMARK_CAPTURE(BM_PaintFirstView, book10, "book10")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Pipeline, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, book, "book")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
