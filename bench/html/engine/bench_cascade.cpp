// The cascade over the shared corpus document css.html: computing every element's style
// of a parsed document, and parsing with the first computation for comparison with other
// engines' parse-and-style figures.
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"

#include "bench/support/corpus_style_sheet.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

int64_t CountElements(TElement* e)
{
    int64_t n = 1;
    for (int32_t i = 0; i < e->Count(); ++i)
        n += CountElements(e->Element(i));
    return n;
}

// Every element computed again: the root marked for recomputation takes its whole tree
// along.
void BM_CascadeAllElements(benchmark::State& state)
{
    InitializeEngine();
    const QString html = CorpusFileText("css.html");
    std::unique_ptr<THtDocument> doc = std::make_unique<THtDocument>();
    doc->Parse(html);
    for (auto _ : state) {
        doc->SetStyleCalculated(false);
        benchmark::DoNotOptimize(doc->CalcStyle(doc->Styles.get()));
    }
    state.counters["elements"] = double(CountElements(doc.get()));
}
BENCHMARK(BM_CascadeAllElements)->Unit(benchmark::kMillisecond);

// Parsing the markup and its style element, then the first computation of every style
// (the document is freed outside the timing).
void BM_CascadeParseAndStyle(benchmark::State& state)
{
    InitializeEngine();
    const QString html = CorpusFileText("css.html");
    for (auto _ : state) {
        std::unique_ptr<THtDocument> doc = std::make_unique<THtDocument>();
        doc->Parse(html);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CascadeParseAndStyle)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
