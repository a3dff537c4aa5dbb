// Totals over 10,000 rows of eight columns, every value distinct, in 100 groups: each
// column sums and counts its distinct values per group, and a whole-set row follows.
// The target is under 50 ms for one calculation.
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_totals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 8;
constexpr int kGroups = 100;

QString PacketMarkup()
{
    TFastString markup(1 << 20);
    markup.Add(QStringLiteral("<datapacket><metadata group=\"GRP\" alltotals=\"true\"><fields>"
                              "<field name=\"GRP\" total=\"Total\"/>"));
    for (int c = 0; c < kColumns; ++c)
        markup.Add(QStringLiteral("<field name=\"C%1\" total=\"sum\" total2=\"count(distinct)\"/>").arg(c));
    markup.Add(QStringLiteral("</fields></metadata><rowdata>"));
    for (int r = 0; r < kRows; ++r) {
        markup.Add(QStringLiteral("<r GRP=\"g%1\"").arg(r / (kRows / kGroups), 3, 10, QLatin1Char('0')));
        for (int c = 0; c < kColumns; ++c)
            markup.Add(QStringLiteral(" C%1=\"%2.%3\"").arg(c).arg(r * kColumns + c).arg(c + 1));
        markup.Add(QStringLiteral("/>"));
    }
    markup.Add(QStringLiteral("</rowdata></datapacket>"));
    return markup.ToString();
}

// The rows are read before and freed after each timed calculation; the list's own
// accumulators are freed inside the time.
void BM_TotalsCalculate(benchmark::State& state)
{
    const QString markup = PacketMarkup();
    const QStringList groups{QStringLiteral("GRP")};
    for (auto _ : state) {
        auto packet = std::make_unique<THtXMLNode>(markup);
        THtXMLNode* meta = packet->NodebyName(u"metadata");
        THtXMLNode* rows = packet->NodebyName(u"rowdata");
        const auto start = std::chrono::steady_clock::now();
        {
            TTotalList totals;
            totals.Calculate(meta->NodebyName(u"fields"), rows, meta, nullptr, &groups, false);
            benchmark::DoNotOptimize(rows->Count());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows); // items are rows
}
BENCHMARK(BM_TotalsCalculate)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
