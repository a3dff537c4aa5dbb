// The reports' data packet of an in-memory data set of 10,000 rows and eight columns
// (integer, two strings, float, date, date-time, Boolean, currency).
#include "html/reports/adapters/sql_adapter.h"
#include "platform/data/memory_data_set.h"

#include <benchmark/benchmark.h>

namespace {

// The host side of the conversion: the benchmark converts its own data set directly.
class TBenchAdapter : public THtSQLAdapter
{
public:
    TDataSet* CreateDataset(const QString&, const QList<QVariant>&, TDataSet*) override { return nullptr; }
    void DestroyDataset(TDataSet*) override {}
};

void BM_DatasetToXML(benchmark::State& state)
{
    TMemoryDataSet dataSet;
    dataSet.AddFieldDef(QStringLiteral("Id"), ftInteger);
    dataSet.AddFieldDef(QStringLiteral("Name"), ftString);
    dataSet.AddFieldDef(QStringLiteral("City"), ftString);
    dataSet.AddFieldDef(QStringLiteral("Rate"), ftFloat);
    dataSet.AddFieldDef(QStringLiteral("Day"), ftDate);
    dataSet.AddFieldDef(QStringLiteral("Stamp"), ftDateTime);
    dataSet.AddFieldDef(QStringLiteral("Active"), ftBoolean);
    dataSet.AddFieldDef(QStringLiteral("Amount"), ftCurrency);
    constexpr int kRows = 10000;
    for (int i = 0; i < kRows; ++i)
        dataSet.AppendRecord({i, QStringLiteral("Name %1").arg(i), QStringLiteral("City %1").arg(i % 97), i * 0.25,
                              45000.0 + i % 365, 45000.5 + i / 24.0, i % 2 == 0, i * 1.5});
    dataSet.Open();
    TBenchAdapter adapter;
    for (auto _ : state) {
        dataSet.First();
        auto packet = adapter.DatasetToXML(dataSet);
        benchmark::DoNotOptimize(packet.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows); // items are rows
}
BENCHMARK(BM_DatasetToXML)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
