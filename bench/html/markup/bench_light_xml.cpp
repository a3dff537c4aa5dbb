// Reading a DATAPACKET-like row set of 10,000 rows (about 1 MB of text) into the light
// XML tree and writing it back. Throughput counts characters of XML text.
#include "html/markup/xml/xml_node.h"

#include "bench/support/data_packet.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LightXmlParse(benchmark::State& state)
{
    const QString& text = DataPacket();
    for (auto _ : state) {
        THtXMLNode node(text);
        benchmark::DoNotOptimize(node.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_LightXmlParse)->Unit(benchmark::kMillisecond);

void BM_LightXmlWrite(benchmark::State& state)
{
    const THtXMLNode node(DataPacket());
    qsizetype written = 0;
    for (auto _ : state) {
        QString out = node.Code();
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["chars"] = double(written);
}
BENCHMARK(BM_LightXmlWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
