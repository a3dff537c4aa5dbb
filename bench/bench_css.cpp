// CSS tokenizer and parser over the style sheet of the shared corpus.
#include "html/markup/css_parser.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The text of the corpus document's style element.
const QString& StyleSheetText()
{
    static const QString text = [] {
        // The environment may point elsewhere (a build outside the main checkout).
        const QString path = qEnvironmentVariable("HT_CORPUS_DIR", QStringLiteral(HT_CORPUS_DIR))
                             + QStringLiteral("/css.html");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::exit(1);
        }
        const QString html = QString::fromUtf8(file.readAll());
        const qsizetype open = html.indexOf(u"<style", 0, Qt::CaseInsensitive);
        const qsizetype start = html.indexOf(u'>', open) + 1;
        const qsizetype end = html.indexOf(u"</style", start, Qt::CaseInsensitive);
        if (open < 0 || start <= 0 || end < 0) {
            std::fprintf(stderr, "no style element in the corpus document\n");
            std::exit(1);
        }
        return html.mid(start, end - start);
    }();
    return text;
}

int64_t TextBytes()
{
    return StyleSheetText().toUtf8().size();
}

void BM_CSSTokenize(benchmark::State& state)
{
    const QString& text = StyleSheetText();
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
    const QString& text = StyleSheetText();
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
