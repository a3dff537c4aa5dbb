// Style sheet parsing over the corpus style sheet, and selector tests against elements.
#include "html/markup/css_style_sheet.h"
#include "tests/html/markup/fake_subject.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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

// Parsing, weighing and filing every rule; the sheet is freed outside the timing.
void BM_StyleSheetParse(benchmark::State& state)
{
    const QString& text = StyleSheetText();
    for (auto _ : state) {
        auto sheet = std::make_unique<TCSSStyleSheet>();
        sheet->Parse(text);
        benchmark::DoNotOptimize(sheet.get());
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["rules"] = [&] {
        TCSSStyleSheet sheet;
        sheet.Parse(text);
        return sheet.Sections().Count();
    }();
}
BENCHMARK(BM_StyleSheetParse)->Unit(benchmark::kMillisecond);

// html > body > div#main.content > section > ul > li.item > span, a chain of seven.
struct Chain
{
    Chain()
    {
        TFakeNode* html = &tree.Add(nullptr, "html");
        TFakeNode* body = &tree.Add(html, "body");
        TFakeNode* div = &tree.Add(body, "div", "main", "content wide");
        TFakeNode* section = &tree.Add(div, "section");
        TFakeNode* ul = &tree.Add(section, "ul", "", "list");
        tree.Add(ul, "li", "", "item");
        li = &tree.Add(ul, "li", "", "item last");
        li->Attributes.emplace_back(QStringLiteral("data-x"), QStringLiteral("y"));
        span = &tree.Add(li, "span");
    }
    TFakeTree tree;
    TFakeNode* li;
    TFakeNode* span;
};

const TCSSSelector& SelectorOf(TCSSStyleSheet& sheet, const char* text)
{
    sheet.Parse(QString::fromUtf8(text) + QStringLiteral(" {x:y}"));
    return *sheet.Sections().Last()->Selectors[0];
}

void BM_SelectorTestChain(benchmark::State& state)
{
    static const char* const selectors[] = {
        "div.content ul > li.item",  // matches
        "div.content ul > li.other", // fails at the element itself
        "div.missing ul > li.item",  // fails after walking to the root
    };
    Chain chain;
    TCSSStyleSheet sheet;
    const TCSSSelector& s = SelectorOf(sheet, selectors[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.TestChain(*chain.li, {}));
    state.SetLabel(selectors[state.range(0)]);
}
BENCHMARK(BM_SelectorTestChain)->DenseRange(0, 2);

void BM_SelectorTestCompound(benchmark::State& state)
{
    Chain chain;
    TCSSStyleSheet sheet;
    const TCSSSelector& s = SelectorOf(sheet, "li.last.item[data-x=y]");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Test(*chain.li, {}));
}
BENCHMARK(BM_SelectorTestCompound);

} // namespace

BENCHMARK_MAIN();
