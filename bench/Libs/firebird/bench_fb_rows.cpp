// Reading 100,000 rows of six columns (two integers, a varchar(40), a timestamp, a date
// and a double) from an embedded Firebird database: the first ROWDATA element of the
// process, the bare fetch, the fetch with every value read as the data-packet writer
// reads it, and the ROWDATA element that AsRowdata builds of them.
#include "Libs/firebird/fb_connection.h"
#include "Libs/services/xml/xml_node.h"
#include "tests/support/firebird_database.h"

#include <benchmark/benchmark.h>

namespace {

const QString Select = QStringLiteral("select ID, QTY, NAME, SEEN, MADE, PRICE from ROWS_100K");

// The database is made once for every benchmark of the program.
TTestDatabase& Database()
{
    static TTestDatabase db(QStringLiteral(R"(
create table ROWS_100K (ID integer, QTY integer, NAME varchar(40), SEEN timestamp, MADE date, PRICE double precision)^
execute block as declare i integer = 0;
begin
  while (i < 100000) do begin
    insert into ROWS_100K values (:i, mod(:i, 97), 'row number ' || :i, timestamp '2026-01-01 10:00:00' + :i / 1000.0,
      date '2026-01-01' + mod(:i, 365), :i * 1.25);
    i = i + 1;
  end
end^
)"));
    return db;
}

// The ROWDATA element of the whole table, on an attachment made before the clock runs.
void AsRowdata(benchmark::State& state)
{
    auto connection = Database().Connect();
    framework::TXQuery* q = connection->CreateQuery(false);
    connection->SetConnected(true);
    int rows = 0;
    for (auto _ : state) {
        q->Select(Select);
        auto rowdata = q->AsRowdata(0);
        rows = rowdata->Nodes().Count();
        benchmark::DoNotOptimize(rowdata.get());
    }
    state.counters["rows"] = double(rows);
}

// The first AsRowdata of the process, on a fresh attachment: what a server's first call
// of the kind costs. It comes first so that nothing before it has warmed anything up;
// making the database and attaching to it are not timed.
void BM_AsRowdataFirstRun(benchmark::State& state)
{
    AsRowdata(state);
}
BENCHMARK(BM_AsRowdataFirstRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FetchRows(benchmark::State& state)
{
    auto connection = Database().Connect();
    framework::TXQuery* q = connection->CreateQuery(false);
    int64_t rows = 0;
    for (auto _ : state) {
        q->Select(Select);
        rows = 0;
        while (!q->Eof()) {
            ++rows;
            q->Next();
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FetchRows)->Unit(benchmark::kMillisecond);

void BM_AsRowdata(benchmark::State& state)
{
    AsRowdata(state);
}
BENCHMARK(BM_AsRowdata)->Unit(benchmark::kMillisecond);

// The dates as date-times, the rest as text, without building anything of them.
void BM_ReadValues(benchmark::State& state)
{
    auto connection = Database().Connect();
    framework::TXQuery* q = connection->CreateQuery(false);
    for (auto _ : state) {
        q->Select(Select);
        qsizetype total = 0;
        while (!q->Eof()) {
            for (int i = 0; i < 6; ++i)
                total += (i == 3 || i == 4) ? qsizetype(q->AsDateTime(i)) : q->FieldValues(i).size();
            q->Next();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
