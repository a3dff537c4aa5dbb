// Running a compiled framework script (compiling excluded): a loop of integer arithmetic
// that also builds a text, against python3 running the same loop inside a function in
// the same run. Twice the iterations should take about twice as long: appending to the
// text never copies it whole.
#include "Libs/services/script/script_parser.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>

namespace {

QString LoopScript(int64_t iterations)
{
    return QStringLiteral("s := ''; x := 0; for i := 1 to %1 do begin x := (x + i * 3) mod 1000003; "
                          "s := s + 'a'; end;")
        .arg(iterations);
}

void BM_ScriptLoop(benchmark::State& state)
{
    framework::TParser parser(LoopScript(state.range(0)));
    parser.Compile();
    for (auto _ : state) {
        parser.Run();
        benchmark::DoNotOptimize(parser.vars.data());
    }
    const int32_t x = parser.vars[size_t(parser.VarNames.IndexOf(QStringLiteral("x")))].AsInteger();
    const qsizetype length = parser.vars[size_t(parser.VarNames.IndexOf(QStringLiteral("s")))].AsString().size();
    if (length != state.range(0))
        state.SkipWithError("the text has the wrong length");
    state.counters["x"] = x;
    state.counters["ns_per_iteration"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScriptLoop)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// python3 times the same loop itself, so that starting the interpreter does not count.
void BM_PythonLoop(benchmark::State& state)
{
    const QString program = QStringLiteral(
        "import time\n"
        "def loop(n):\n"
        "    s = ''\n"
        "    x = 0\n"
        "    for i in range(1, n + 1):\n"
        "        x = (x + i * 3) %% 1000003\n"
        "        s += 'a'\n"
        "    return x, len(s)\n"
        "t = time.perf_counter()\n"
        "loop(%1)\n"
        "print(time.perf_counter() - t)\n")
                                .arg(state.range(0))
                                .replace(QStringLiteral("%%"), QStringLiteral("%"));
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        state.SetIterationTime(QString::fromUtf8(python.readAllStandardOutput()).trimmed().toDouble());
    }
    state.counters["ns_per_iteration"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PythonLoop)->Arg(1000000)->Arg(2000000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
