// Styles and layout of the shared corpus document text.html (paragraphs of inline text) at
// a width of 1024 pixels: the first layout of a freshly parsed document, the cascade and
// layout together, and layout again at another width with the text runs' width caches
// filled. The text is measured through the real fonts.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/text/text_element.h"

#include "bench/support/corpus_style_sheet.h"
#include "bench/support/gui_benchmark_main.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString& TextHtml()
{
    static const QString html = CorpusFileText("text.html");
    return html;
}

std::unique_ptr<THtDocument> ParsedDocument()
{
    InitializeEngine();
    auto doc = std::make_unique<THtDocument>();
    doc->Parse(TextHtml());
    doc->DrawRect = Rect(0, 0, 1024, 768);
    return doc;
}

void CountNodes(benchmark::State& state, THtDocument& doc)
{
    int64_t nodes = 0;
    int64_t lines = 0;
    for (TElement* e = doc.NextElement(); e; e = e->NextElement()) {
        ++nodes;
        if (const auto* run = dynamic_cast<const TTextElement*>(e))
            lines += int64_t(run->Lines.size());
    }
    state.counters["nodes"] = double(nodes);
    state.counters["text lines"] = double(lines);
}

// The first layout of a parsed document: every run prepares its text and measures.
void BM_TextFirstLayout(benchmark::State& state)
{
    std::unique_ptr<THtDocument> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = ParsedDocument();
        state.ResumeTiming();
        doc->CalcSize(1024);
    }
    CountNodes(state, *doc);
}
BENCHMARK(BM_TextFirstLayout)->Unit(benchmark::kMillisecond);

// Every style computed again, then the layout (the runs' caches warm).
void BM_TextStyleAndLayout(benchmark::State& state)
{
    std::unique_ptr<THtDocument> doc = ParsedDocument();
    doc->CalcSize(1024);
    for (auto _ : state) {
        doc->RecalcStyles();
        doc->CalcSize(1024);
    }
    CountNodes(state, *doc);
}
BENCHMARK(BM_TextStyleAndLayout)->Unit(benchmark::kMillisecond);

// Layout alone, alternating between two widths: the second and later layouts find the
// runs' words and first pieces measured.
void BM_TextLayoutAtAnotherWidth(benchmark::State& state)
{
    std::unique_ptr<THtDocument> doc = ParsedDocument();
    doc->CalcSize(1024);
    int32_t width = 1024;
    for (auto _ : state) {
        width = width == 1024 ? 800 : 1024;
        doc->CalcSize(width);
    }
    CountNodes(state, *doc);
}
BENCHMARK(BM_TextLayoutAtAnotherWidth)->Unit(benchmark::kMillisecond);

// Parsing with the first style computation, for comparison with other engines'
// parse-and-style figures.
void BM_TextParseAndStyle(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<THtDocument> doc = ParsedDocument();
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextParseAndStyle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
