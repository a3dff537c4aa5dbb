// Reading 1,000,000 rows of four columns (an integer, two texts and a double) through a
// unidirectional data-set query on an embedded Firebird database: every row's values
// read as a consumer of the data set reads them, none of the rows held.
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "platform/data/data_set.h"
#include "tests/support/firebird_database.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1000000;

// The table is filled by the engine itself, once for the program.
TTestDatabase& Database()
{
    static TTestDatabase db(QStringLiteral(R"(
create table ROWS_1M (ID integer, NAME varchar(40), CODE varchar(10), PRICE double precision)^
execute block as declare i integer = 0;
begin
  while (i < 1000000) do begin
    insert into ROWS_1M values (:i, 'row number ' || :i, mod(:i, 1000), :i * 1.25);
    i = i + 1;
  end
end^
)"));
    return db;
}

void BM_ReadUnidirectional(benchmark::State& state)
{
    auto connection = Database().Connect();
    framework::TXQuery* dq = connection->CreateDataset(true, false);
    connection->SetConnected(true);
    int64_t rows = 0;
    for (auto _ : state) {
        dq->Select(QStringLiteral("select ID, NAME, CODE, PRICE from ROWS_1M"));
        TDataSet& data = *dq->Dataset();
        TField& id = data.Fields(0);
        TField& name = data.Fields(1);
        TField& code = data.Fields(2);
        TField& price = data.Fields(3);
        int64_t total = 0;
        rows = 0;
        for (; !data.Eof(); data.Next()) {
            total += id.AsInteger() + name.AsString().size() + code.AsString().size() + int64_t(price.AsFloat());
            ++rows;
        }
        benchmark::DoNotOptimize(total);
    }
    if (rows != Rows)
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadUnidirectional)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
