// Page scripts: a loop of integer arithmetic run by the interpreter (parsing excluded)
// against python3 running the same loop inside a function in the same run; a text built
// in a loop, appended to (in place) and prepended to (copied at every turn); parsing a
// 100 KB program of procedures; and the loop calling an element method through the
// script bridge at every turn, as an event script of a document.
#include "bench/support/gui_benchmark_main.h"
#include "html/controls/controls_library.h"
#include "html/controls/script/page_script_adapter.h"
#include "html/engine/document/document.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_program.h"

#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int64_t Turns = 1000000;
const QString Loop = QStringLiteral("for i := 1 to %1 do s := s + i mod 7").arg(Turns);

// The loop's value, to check that each side computed the same thing.
int64_t Expected()
{
    int64_t s = 0;
    for (int64_t i = 1; i <= Turns; ++i)
        s += i % 7;
    return s;
}

void BM_PageScriptLoop(benchmark::State& state)
{
    TJvInterpreterProgram program;
    program.MaxSteps = 4 * Turns;
    int64_t result = 0;
    program.OnShowMessage = [&](const QString& M) { result = M.toLongLong(); };
    program.SetSource(QStringLiteral("program B; var i, s: Integer; begin s := 0; %1; ShowMessage(s) end.").arg(Loop));
    program.Parse();
    for (auto _ : state)
        program.Run();
    if (result != Expected())
        state.SkipWithError("the loop computed the wrong sum");
}
BENCHMARK(BM_PageScriptLoop)->Unit(benchmark::kMillisecond);

// python3 times the loop itself, so that starting the interpreter does not count.
void BM_PythonLoop(benchmark::State& state)
{
    const QString program = QStringLiteral("import time\n"
                                           "def loop(n):\n"
                                           "    s = 0\n"
                                           "    for i in range(1, n + 1):\n"
                                           "        s = s + i % 7\n"
                                           "    return s\n"
                                           "t = time.perf_counter()\n"
                                           "s = loop(%1)\n"
                                           "print(time.perf_counter() - t, s)\n")
                                .arg(Turns);
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u' ');
        if (out.size() != 2 || out[1].toLongLong() != Expected()) {
            state.SkipWithError("python3 computed the wrong sum");
            return;
        }
        state.SetIterationTime(out[0].toDouble());
    }
}
BENCHMARK(BM_PythonLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

// A text of 9 characters a turn: "S := S + ..." appends to the variable in place, so the
// time per turn stays flat as the text grows (115,000 turns make 1,035,000 characters,
// just under the text limit); "S := ... + S" copies the text at every turn, so its time
// per turn grows with the text until the text work limit ends the script: the 115,000
// turns case shows how long such a script holds its window before that error.
void TextLoop(benchmark::State& state, const char* Statement)
{
    const int64_t turns = state.range(0);
    TJvInterpreterProgram program;
    int64_t length = 0;
    program.OnShowMessage = [&](const QString& M) { length = M.toLongLong(); };
    program.SetSource(QStringLiteral("program B; var S, I; begin S := ''; for I := 1 to %1 do %2; "
                                     "ShowMessage(Length(S)) end.")
                          .arg(turns)
                          .arg(QString::fromUtf8(Statement)));
    program.Parse();
    bool ended = false;
    for (auto _ : state) {
        try {
            program.Run();
        } catch (const EInterpreterError&) {
            ended = true;
        }
    }
    if (!ended && length != 9 * turns)
        state.SkipWithError("the loop built a text of the wrong length");
    state.counters["ended_by_limit"] = ended ? 1 : 0;
    state.counters["time_per_turn"] =
        benchmark::Counter(double(turns), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PageScriptTextAppend(benchmark::State& state)
{
    TextLoop(state, "S := S + 'ab' + 'cde' + 'f' + 'ghi'");
}
BENCHMARK(BM_PageScriptTextAppend)->Arg(10000)->Arg(40000)->Arg(115000)->Unit(benchmark::kMillisecond);

void BM_PageScriptTextPrepend(benchmark::State& state)
{
    TextLoop(state, "S := 'ab' + 'cde' + 'f' + 'ghi' + S");
}
BENCHMARK(BM_PageScriptTextPrepend)->Arg(2500)->Arg(10000)->Arg(115000)->Unit(benchmark::kMillisecond);

// About 100 KB of procedures, each calling the one before.
QString ProceduresOf100KB()
{
    QString text = QStringLiteral("program Big;\nvar Total: Integer;\n");
    for (int i = 1; text.size() < 100 * 1024; ++i) {
        const QString previous = i > 1 ? QStringLiteral("Calc%1(a - 1, b)").arg(i - 1) : QStringLiteral("a + b");
        text += QStringLiteral("{ Procedure %1: the running total of a batch }\n"
                               "function Calc%1(a, b: Integer): Integer;\n"
                               "var k: Integer; s: string;\n"
                               "begin\n"
                               "  Result := 0; s := 'step ' + IntToStr(a);\n"
                               "  if (a > b) and (b >= 0) then Result := a - b else Result := %2;\n"
                               "  for k := 1 to b do begin Total := Total + k mod 3; if k > 10 then exit; end;\n"
                               "  while Length(s) < 20 do s := s + '.';\n"
                               "end;\n")
                    .arg(i)
                    .arg(previous);
    }
    return text + QStringLiteral("begin Total := Calc1(2, 3) end.");
}

void BM_PageScriptParse100KB(benchmark::State& state)
{
    const QString text = ProceduresOf100KB();
    for (auto _ : state) {
        TJvInterpreterProgram program;
        program.SetSource(text);
        program.Parse();
    }
    state.counters["KB"] = double(text.size()) / 1024;
}
BENCHMARK(BM_PageScriptParse100KB)->Unit(benchmark::kMillisecond);

// The loop as an element's event script, asking the element for a class at each turn.
void BM_ScriptBridgeHasClassLoop(benchmark::State& state)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<script type=\"text/passcript\">var i, s: Integer;</script><p id=p class=x>x</p>"));
    auto* adapter = dynamic_cast<THtJVScriptAdapter*>(doc.ScriptAdapter());
    if (!adapter) {
        state.SkipWithError("the script bridge is not installed");
        return;
    }
    adapter->Compile();
    adapter->JI->MaxSteps = 4 * Turns;
    const QString script =
        QStringLiteral("s := 0; for i := 1 to %1 do if this.hasclass('x') then s := s + i mod 7").arg(Turns);
    TElement* p = doc.GetElementbyId(QStringLiteral("p"));
    for (auto _ : state)
        adapter->Run(p, QStringLiteral("onclick"), script);
}
BENCHMARK(BM_ScriptBridgeHasClassLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeControlsLibrary();
    return RunGuiBenchmarks(argc, argv);
}
