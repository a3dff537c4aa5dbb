// Layout of the shared corpus documents and the generated book at a width of 1024 with
// their styles computed: the first layout of a freshly parsed document (comparable with
// other engines' render-after-parse figures), a layout again of a laid-out document at
// the same width, a relayout at another width (a window resized), relayouts a few
// pixels apart (a window's edge dragged), and the share of a relayout in a first layout
// measured side by side.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"

#include "bench/support/corpus_style_sheet.h"
#include "bench/support/generated_book.h"
#include "bench/support/gui_benchmark_main.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int32_t Width = 1024;

QString PageText(const char* name)
{
    return QString::fromLatin1(name) == u"book" ? GeneratedBook() : CorpusFileText(name);
}

std::unique_ptr<THtDocument> ParsedDocument(const QString& html)
{
    auto doc = std::make_unique<THtDocument>();
    doc->Parse(html);
    doc->DrawRect = Rect(0, 0, Width, 768);
    return doc;
}

// A freshly parsed document, parsed outside the timing.
std::unique_ptr<THtDocument> UntimedParse(benchmark::State& state, const QString& html)
{
    state.PauseTiming();
    std::unique_ptr<THtDocument> doc = ParsedDocument(html);
    state.ResumeTiming();
    return doc;
}

// Frees the document outside the timing.
void UntimedFree(benchmark::State& state, std::unique_ptr<THtDocument>& doc)
{
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
}

// Lays the document out in a window width pixels wide.
void LayOutAt(THtDocument& doc, int32_t width)
{
    doc.DrawRect = Rect(0, 0, width, 768);
    doc.CalcSize(width);
}

// Parsing and freeing stay outside the timing.
void BM_FirstLayout(benchmark::State& state, const char* file)
{
    InitializeEngine();
    const QString html = PageText(file);
    for (auto _ : state) {
        std::unique_ptr<THtDocument> doc = UntimedParse(state, html);
        doc->CalcSize(Width);
        benchmark::DoNotOptimize(doc->CalcHeight);
        UntimedFree(state, doc);
    }
}
BENCHMARK_CAPTURE(BM_FirstLayout, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLayout, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLayout, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLayout, book, "book")->Unit(benchmark::kMillisecond);

// Text widths measured in the first layout are cached by the text runs.
void BM_Relayout(benchmark::State& state, const char* file)
{
    InitializeEngine();
    std::unique_ptr<THtDocument> doc = ParsedDocument(PageText(file));
    doc->CalcSize(Width);
    for (auto _ : state) {
        doc->CalcSize(Width);
        benchmark::DoNotOptimize(doc->CalcHeight);
    }
    state.counters["height"] = double(doc->CalcHeight);
}
BENCHMARK_CAPTURE(BM_Relayout, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relayout, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relayout, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relayout, book, "book")->Unit(benchmark::kMillisecond);

// A window resized: every layout is at a width the document was not laid out at last
// (1024 and 800 in turn), after a first layout at 1024.
void BM_RelayoutNewWidth(benchmark::State& state, const char* file)
{
    InitializeEngine();
    std::unique_ptr<THtDocument> doc = ParsedDocument(PageText(file));
    doc->CalcSize(Width);
    int32_t width = Width;
    for (auto _ : state) {
        width = width == Width ? 800 : Width;
        LayOutAt(*doc, width);
        benchmark::DoNotOptimize(doc->CalcHeight);
    }
}
BENCHMARK_CAPTURE(BM_RelayoutNewWidth, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutNewWidth, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutNewWidth, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutNewWidth, book, "book")->Unit(benchmark::kMillisecond);

// The relayout's share of the first layout, both timed in each iteration: a fresh
// document laid out at 1024, then at 800 and at 1024 again. The machine's speed drifts
// (other loads, the memory's state) between benchmarks run apart, so their ratio swings
// by more than the two differ; timed together, both phases meet the same conditions.
// The counters give the two times per layout in milliseconds, and their ratio.
void BM_RelayoutShare(benchmark::State& state, const char* file)
{
    using Clock = std::chrono::steady_clock;
    InitializeEngine();
    const QString html = PageText(file);
    double first = 0;
    double again = 0;
    for (auto _ : state) {
        std::unique_ptr<THtDocument> doc = UntimedParse(state, html);
        const Clock::time_point start = Clock::now();
        doc->CalcSize(Width);
        const Clock::time_point laidOut = Clock::now();
        for (const int32_t width : {800, Width})
            LayOutAt(*doc, width);
        benchmark::DoNotOptimize(doc->CalcHeight);
        first += std::chrono::duration<double, std::milli>(laidOut - start).count();
        again += std::chrono::duration<double, std::milli>(Clock::now() - laidOut).count() / 2;
        UntimedFree(state, doc);
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["relayout_ms"] = again / n;
    state.counters["share"] = first > 0 ? again / first : 0;
}
BENCHMARK_CAPTURE(BM_RelayoutShare, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutShare, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutShare, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutShare, book, "book")->Unit(benchmark::kMillisecond);

// A window's edge dragged: each layout 4 pixels narrower than the one before, from 1024
// down to 896 and back up again, after a first layout at 1024.
void BM_RelayoutDragged(benchmark::State& state, const char* file)
{
    InitializeEngine();
    std::unique_ptr<THtDocument> doc = ParsedDocument(PageText(file));
    doc->CalcSize(Width);
    constexpr int32_t Step = 4;
    constexpr int32_t Narrowest = 896;
    int32_t width = Width;
    int32_t step = -Step;
    for (auto _ : state) {
        if (width + step < Narrowest || width + step > Width)
            step = -step;
        width += step;
        LayOutAt(*doc, width);
        benchmark::DoNotOptimize(doc->CalcHeight);
    }
}
BENCHMARK_CAPTURE(BM_RelayoutDragged, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutDragged, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutDragged, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelayoutDragged, book, "book")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
