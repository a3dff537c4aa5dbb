// What a user does to a large table and waits for: sorting it by a column (each sort
// turns the direction or takes the next column) and dragging a column to another place,
// each followed by the layout that shows the result. The table is the corpus page
// table.html, laid out at a width of 1024 once before the timing.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/tables/table_element.h"

#include "bench/support/corpus_style_sheet.h"
#include "bench/support/gui_benchmark_main.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t Width = 1024;
constexpr int32_t Columns = 8; // the columns of the corpus table

struct TLaidOutTable
{
    std::unique_ptr<THtDocument> Doc = std::make_unique<THtDocument>();
    TTableElement* Table = nullptr;

    TLaidOutTable()
    {
        InitializeEngine();
        Doc->Parse(CorpusFileText("table.html"));
        Doc->DrawRect = Rect(0, 0, Width, 768);
        Doc->CalcSize(Width);
        for (TElement* e = Doc->NextElement(); e && !Table; e = e->NextElement())
            Table = dynamic_cast<TTableElement*>(e);
    }
};

// Two sorts by each column in turn: ascending, then the other way round.
void BM_TableSortAndLayout(benchmark::State& state)
{
    TLaidOutTable page;
    int32_t sorts = 0;
    for (auto _ : state) {
        page.Table->Sort(sorts / 2 % Columns, true);
        page.Doc->CalcSize(Width);
        benchmark::DoNotOptimize(page.Doc->CalcHeight);
        ++sorts;
    }
}
BENCHMARK(BM_TableSortAndLayout)->Unit(benchmark::kMillisecond);

// The first column dragged to the last place, over and over: every row moves a cell.
void BM_TableMoveColumnAndLayout(benchmark::State& state)
{
    TLaidOutTable page;
    for (auto _ : state) {
        page.Table->MoveColumn(0, Columns - 1);
        page.Doc->CalcSize(Width);
        benchmark::DoNotOptimize(page.Doc->CalcHeight);
    }
}
BENCHMARK(BM_TableMoveColumnAndLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
