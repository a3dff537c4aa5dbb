// A report with one written-in packet of 10,000 rows and eight columns: two numbers under
// a number picture, a date-time picture, a group column of 100 groups and a column whose
// equal neighbours merge. Parsing, the packet's first pass, the table and the final pass
// apart, then the whole road.
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_processor.h"
#include "html/reports/document/report_document.h"
#include "html/reports/reports_library.h"

#include <benchmark/benchmark.h>

namespace {

// The markup loop and the item rate in BM_PacketTable both read this count, so a change here keeps
// the reported rows per second true.
constexpr int kRows = 10000;

// Builds the packet's text row by row. Row 1234, for example, gets group 012 (1234 / 100), price
// 234.25, stamp 03.03.2024 14:24:00, city 123 and note n2. A group lasts 100 rows and a city ten,
// so no run of equal cities crosses a group's edge.
QString PacketMarkup()
{
    TFastString rows(1 << 20);
    // Each arg fills the lowest-numbered marker still left, so the order of the calls must follow
    // the numbers; %1 stands twice and takes the same value in ID and NAME.
    for (int i = 0; i < kRows; ++i)
        rows.Add(QStringLiteral("<r ID=\"%1\" NAME=\"Name %1\" GRP=\"Group %2\" AMOUNT=\"%3\" PRICE=\"%4\""
                                " STAMP=\"%5.03.2024 1%6:2%7:00\" CITY=\"City %8\" NOTE=\"n%9\"/>")
                     .arg(i)
                     .arg(i / 100, 3, 10, QLatin1Char('0'))
                     .arg(i * 12.5)
                     .arg(i % 1000 + 0.25)
                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 10)
                     .arg(i % 6)
                     .arg(i / 10)
                     .arg(i % 7));
    // GRP is named as the group column, and CITY alone carries the rowspan mark, since its value
    // repeats over ten neighbouring rows.
    return QStringLiteral("<datapacket class=\"grid\"><metadata group=\"GRP\"><fields>"
                          "<field name=\"ID\" caption=\"Id\"/><field name=\"NAME\" caption=\"Who|Name\"/>"
                          "<field name=\"GRP\" caption=\"Who|Group\"/>"
                          "<field name=\"AMOUNT\" type=\"float\" format=\"# ### ### ##0.##\"/>"
                          "<field name=\"PRICE\" type=\"float\" format=\"# ### ### ##0.##\"/>"
                          "<field name=\"STAMP\" format=\"yyyy-mm-dd hh:nn\"/>"
                          "<field name=\"CITY\" rowspan=\"*\"/><field name=\"NOTE\"/>"
                          "</fields></metadata><rowdata>") +
           rows.ToString() + QStringLiteral("</rowdata></datapacket>");
}

// The text is built at the first call and handed out by reference afterwards, so later calls cost
// no building.
const QString& Report()
{
    static const QString report = QStringLiteral("<h1>{{title}}</h1>") + PacketMarkup();
    return report;
}

struct TLibrary
{
    TLibrary() { InitializeReportsLibrary(); }
};

// Every benchmark here calls this first, because a filter on the command line may run any one of
// them alone. The local static makes repeated calls harmless: the constructor runs once.
void StartLibrary()
{
    static TLibrary library;
}

void BM_ReportParse(benchmark::State& state)
{
    StartLibrary();
    for (auto _ : state) {
        // A new document for each pass keeps the parses independent; its construction and
        // destruction fall inside the time.
        THtReportDocument document;
        document.Parse(Report());
        benchmark::DoNotOptimize(document.Count());
    }
}
BENCHMARK(BM_ReportParse)->Unit(benchmark::kMillisecond);

// Takes the bare packet without the heading, and reuses one document, so that only ProcessTemplate
// is timed.
void BM_PacketFirstPass(benchmark::State& state)
{
    StartLibrary();
    THtReportDocument document;
    const QString markup = PacketMarkup();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.ProcessTemplate(markup));
}
BENCHMARK(BM_PacketFirstPass)->Unit(benchmark::kMillisecond);

void BM_PacketTable(benchmark::State& state)
{
    StartLibrary();
    THtReportDocument document;
    const QString markup = PacketMarkup();
    for (auto _ : state) {
        // The processor is new in each pass while the document is shared; the time covers both
        // reading the packet and writing its table.
        TDatapacketProcessor processor;
        processor.Parse(&document, markup);
        benchmark::DoNotOptimize(processor.GenerateHTML());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows); // items are rows
}
BENCHMARK(BM_PacketTable)->Unit(benchmark::kMillisecond);

void BM_ReportFinalPass(benchmark::State& state)
{
    StartLibrary();
    THtReportDocument document;
    document.Parse(Report());
    // Parsing is done before the loop, and its result is kept as a string, so each pass processes
    // the same input.
    const QString written = document.InnerHTML();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.ProcessTemplate(written));
}
BENCHMARK(BM_ReportFinalPass)->Unit(benchmark::kMillisecond);

// The whole road, which is to stay under half a second.
void BM_ReportParseAndRender(benchmark::State& state)
{
    StartLibrary();
    // Declared outside the loop because the counter below needs the last pass's length after its
    // result is gone.
    qsizetype length = 0;
    for (auto _ : state) {
        THtReportDocument document;
        document.Parse(Report());
        const QString result = document.Render();
        length = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["chars"] = double(length); // the size of the rendered report
}
BENCHMARK(BM_ReportParseAndRender)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
