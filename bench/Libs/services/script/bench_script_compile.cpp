// Compiling generated framework scripts of 10,000 lines (about 300 KB) and of 200 lines.
#include "Libs/services/script/script_parser.h"

#include "bench/support/script_source.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CompileScript(benchmark::State& state)
{
    const QString text = MakeScript(int(state.range(0)));
    for (auto _ : state) {
        // A new parser for each iteration, so no compilation starts from the results of the last;
        // making and destroying it is timed too.
        framework::TParser parser(text);
        parser.Compile();
        benchmark::DoNotOptimize(parser.TokenList.data());
    }
    // QString holds UTF-16, two bytes per unit: 1,000 units count as 2,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_CompileScript)->Arg(10000)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
