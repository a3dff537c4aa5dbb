// Baselines for the string builder and the sorted key list.
#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/id_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Serialiser-like pieces: short tags, attribute texts and longer runs of content.
const QString& Piece(int64_t i)
{
    static const QString pieces[] = {QStringLiteral("<"), QStringLiteral("div"), QStringLiteral(" class=\""),
                                     QStringLiteral("row"), QStringLiteral("\">"),
                                     QStringLiteral("Some text content of a paragraph, long enough to matter."),
                                     QStringLiteral("</div>")};
    return pieces[i % 7];
}

// Arguments: appends, chunk size (the XML writer uses 4,096, the node tree 65,535).
void BM_FastStringAppend(benchmark::State& state)
{
    const auto appends = state.range(0);
    for (auto _ : state) {
        TFastString fs(static_cast<int32_t>(state.range(1)));
        for (int64_t i = 0; i < appends; ++i)
            fs.Add(Piece(i));
        QString s = fs.ToString();
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(BM_FastStringAppend)->Args({1000, 4096})->Args({1000, 65535})->Args({100000, 4096})->Args({100000, 65535});

// The same appends into a QString, for comparison.
void BM_QStringAppend(benchmark::State& state)
{
    const auto appends = state.range(0);
    for (auto _ : state) {
        QString s;
        for (int64_t i = 0; i < appends; ++i)
            s.append(Piece(i));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(BM_QStringAppend)->Arg(1000)->Arg(100000);

// Keys from a fixed pseudo-random sequence with many duplicates, as cascade weights are.
std::vector<uint32_t> Keys(int64_t n, uint32_t spread)
{
    std::vector<uint32_t> keys(n);
    uint32_t x = 12345;
    for (auto& k : keys) {
        x = x * 1103515245u + 12345u;
        k = (x >> 8) % spread;
    }
    return keys;
}

void BM_IDListSortedInsertRandom(benchmark::State& state)
{
    const auto keys = Keys(state.range(0), 4096);
    for (auto _ : state) {
        TIDList list;
        for (uint32_t k : keys)
            list.Add(k);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IDListSortedInsertRandom)->Arg(100)->Arg(10000);

// Ascending keys take the append path without a search.
void BM_IDListSortedInsertAscending(benchmark::State& state)
{
    const auto n = state.range(0);
    for (auto _ : state) {
        TIDList list;
        for (int64_t i = 0; i < n; ++i)
            list.Add(static_cast<uint32_t>(i));
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IDListSortedInsertAscending)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
