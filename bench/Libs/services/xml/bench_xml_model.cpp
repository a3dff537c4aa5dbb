// Reading and writing a DATAPACKET-like row set of 10,000 rows (about 1 MB of text)
// with the framework's XML model.
#include "Libs/services/xml/xml_node.h"
#include "html/markup/strings/fast_string.h"

#include "bench/support/data_packet.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParseDataPacket(benchmark::State& state)
{
    const QString& text = DataPacket();
    for (auto _ : state) {
        auto doc = TXMLNode::CreateDoc(text);
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_ParseDataPacket)->Unit(benchmark::kMillisecond);

void BM_FastCodeDataPacket(benchmark::State& state)
{
    auto doc = TXMLNode::CreateDoc(DataPacket());
    qsizetype written = 0;
    for (auto _ : state) {
        TFastString fs(65535);
        doc->FastCode(fs);
        QString out = fs.AsString();
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["chars"] = double(written);
}
BENCHMARK(BM_FastCodeDataPacket)->Unit(benchmark::kMillisecond);

// Walking the children of one element with NextNode: the time per step must not grow
// with the number of siblings (compare the per-step figures of the sizes).
void BM_NextNodeWalk(benchmark::State& state)
{
    TXMLNode parent;
    parent.Name = QStringLiteral("ROWDATA");
    for (int64_t i = 0; i < state.range(0); ++i)
        parent.Nodes().AddNode(QStringLiteral("R"), QString());
    // A node removed at the front leaves every remembered position one off.
    parent.Nodes().Delete(0);
    for (auto _ : state) {
        int64_t steps = 0;
        for (const TXMLNode* n = parent.GetNodebyIndex(0); n; n = n->NextNode())
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * (state.range(0) - 1));
}
BENCHMARK(BM_NextNodeWalk)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
