// Path data of a generated world map (1 MB: many outlines of absolute and relative
// lines, curves and arcs, as map outlines are written) read into a path element's
// BasePath. The figure to watch is the bytes per second.
#include "html/controls/controls_library.h"
#include "html/controls/svg/svg_path_element.h"
#include "platform/graphics/path.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// A fixed pseudo-random sequence, so that every run reads the same map.
class TSequence
{
public:
    uint32_t Next()
    {
        fState = fState * 1664525u + 1013904223u;
        return fState >> 8;
    }
    // A number with two decimals in -range .. range.
    QString Number(int32_t range)
    {
        const int32_t v = int32_t(Next() % uint32_t(2 * range * 100 + 1)) - range * 100;
        return QString::number(v / 100.0, 'f', 2);
    }

    // Two numbers, written together when the second starts with its minus sign.
    QString Pair(int32_t range)
    {
        const QString x = Number(range), y = Number(range);
        return y.startsWith(u'-') ? x + y : x + u',' + y;
    }

private:
    uint32_t fState = 12345;
};

const QString& WorldMap()
{
    static const QString d = [] {
        TSequence s;
        QString text;
        text.reserve(1 << 20);
        while (text.size() < (1 << 20)) {
            // One country outline: a move, then a run of mixed segments, closed.
            text += QStringLiteral("M") + s.Number(900) + u',' + s.Number(450);
            const uint32_t segments = 20 + s.Next() % 60;
            for (uint32_t i = 0; i < segments; ++i) {
                switch (s.Next() % 8) {
                case 0:
                    text += u'L' + s.Number(900) + u',' + s.Number(450);
                    break;
                case 1:
                case 2:
                case 3:
                    // Compact writers leave the separator out before a sign.
                    text += u'l' + s.Pair(5) + u' ' + s.Pair(5);
                    break;
                case 4:
                    text += u'c' + s.Number(5) + u',' + s.Number(5) + u' ' + s.Number(5) + u',' + s.Number(5) + u' '
                            + s.Number(5) + u',' + s.Number(5);
                    break;
                case 5:
                    text += u'C' + s.Number(900) + u' ' + s.Number(450) + u' ' + s.Number(900) + u' '
                            + s.Number(450) + u' ' + s.Number(900) + u' ' + s.Number(450);
                    break;
                case 6:
                    text += u's' + s.Number(5) + u',' + s.Number(5) + u' ' + s.Number(5) + u',' + s.Number(5);
                    break;
                default:
                    text += u'a' + s.Number(9).remove(u'-') + u',' + s.Number(9).remove(u'-') + QStringLiteral(" 0 0,1 ")
                            + s.Number(5) + u',' + s.Number(5);
                    break;
                }
            }
            text += QStringLiteral("z");
        }
        return text;
    }();
    return d;
}

void BM_ParseWorldMapPath(benchmark::State& state)
{
    InitializeControlsLibrary();
    const QString& d = WorldMap();
    TSVGPathElement path;
    for (auto _ : state) {
        path.ParsePath(d);
        benchmark::DoNotOptimize(path.BasePath.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * d.size());
    state.counters["points"] = double(path.BasePath->GetPointCount());
}
BENCHMARK(BM_ParseWorldMapPath)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
