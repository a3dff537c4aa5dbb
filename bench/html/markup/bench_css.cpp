// CSS tokenizer and parser over the style sheet of the shared corpus.
#include "html/markup/css/css_parser.h"

#include "bench/support/corpus_style_sheet.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

int64_t TextBytes()
{
    return CorpusStyleSheetText().toUtf8().size();
}

void BM_CSSTokenize(benchmark::State& state)
{
    const QString& text = CorpusStyleSheetText();
    for (auto _ : state) {
        TCSSTokenizer tokenizer(text, true);
        int64_t count = 0;
        while (tokenizer.NextToken() || !tokenizer.Empty)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_CSSTokenize)->Unit(benchmark::kMillisecond);

// Sections are taken from the parser and freed with the sheet, as a style sheet would.
void BM_CSSParseSections(benchmark::State& state)
{
    const QString& text = CorpusStyleSheetText();
    for (auto _ : state) {
        TCSSParser parser(text, true);
        std::vector<std::unique_ptr<TCSSSection>> sheet;
        while (parser.NextSection())
            sheet.push_back(std::move(parser.Section));
        benchmark::DoNotOptimize(sheet.data());
    }
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_CSSParseSections)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
