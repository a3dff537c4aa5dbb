// Style sheet parsing over the corpus style sheet, and selector tests against elements.
#include "html/markup/css/css_style_sheet.h"
#include "tests/html/markup/support/fake_subject.h"

#include "bench/support/corpus_style_sheet.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Parsing, weighing and filing every rule; the sheet is freed outside the timing.
void BM_StyleSheetParse(benchmark::State& state)
{
    const QString& text = CorpusStyleSheetText();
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
