// Sorting the 10,000 rows of a DATAPACKET-like row set by their attributes, as a grid
// sorts its rows: on one text key and on two.
#include "Libs/services/xml/xml_node.h"

#include "bench/support/data_packet.h"

#include <benchmark/benchmark.h>

namespace {

void SortRows(benchmark::State& state, const QString& keys)
{
    int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming(); // every round sorts the rows in the order they were written
        auto doc = TXMLNode::CreateDoc(DataPacket());
        TXMLNode* rowData = doc->NodebyName("ROWDATA", false, QString(), false);
        rows = rowData->Count();
        state.ResumeTiming();
        rowData->SortbyAttr(keys, true);
        benchmark::DoNotOptimize(rowData->GetNodebyIndex(0));
        state.PauseTiming(); // the tree is freed outside the measurement
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

void BM_SortRowsOneKey(benchmark::State& state)
{
    SortRows(state, QStringLiteral("NAME"));
}
BENCHMARK(BM_SortRowsOneKey)->Unit(benchmark::kMillisecond);

void BM_SortRowsTwoKeys(benchmark::State& state)
{
    SortRows(state, QStringLiteral("CITY;NAME"));
}
BENCHMARK(BM_SortRowsTwoKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
