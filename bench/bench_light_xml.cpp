// Reading a DATAPACKET-like row set of 10,000 rows (about 1 MB of text) into the light
// XML tree and writing it back. Throughput counts characters of XML text.
#include "html/markup/fast_string.h"
#include "html/markup/xml_node.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the text from the row number alone, so equal row counts give identical input on every
// run. Row 1 gets city Kazan, amount 37.01 and date 2011-02-02.
QString MakeDataPacket(int rows)
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/><FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"60\"/>"
        "<FIELD attrname=\"CITY\" fieldtype=\"string\" WIDTH=\"30\"/><FIELD attrname=\"AMOUNT\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"DATE\" fieldtype=\"date\"/><FIELD attrname=\"STATUS\" fieldtype=\"string\" WIDTH=\"1\"/>"
        "</FIELDS><PARAMS LCID=\"1049\"/></METADATA><ROWDATA>\r\n");
    static const char* const cities[] = {"Moscow", "Kazan", "Samara", "Tver"};
    // Rows count from 1, and the day stays within 1 to 28, so the date is valid in every month,
    // February included.
    for (int i = 1; i <= rows; ++i) {
        // %1 stands twice, so one arg(i) fills both ID and NAME; the later arg calls must keep the
        // order of the markers.
        text += QStringLiteral("<ROW ID=\"%1\" NAME=\"Customer %1 &amp; Sons\" CITY=\"%2\" "
                               "AMOUNT=\"%3.%4\" DATE=\"2011-%5-%6\" STATUS=\"A\"/>\r\n")
                    .arg(i)
                    .arg(QLatin1String(cities[i % 4]))
                    .arg(i * 37 % 100000)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    }
    text += QStringLiteral("</ROWDATA></DATAPACKET>");
    return text;
}

const QString& DataPacket()
{
    // Built on the first call and kept until exit, so both benchmarks share one text.
    static const QString text = MakeDataPacket(10000);
    return text;
}

void BM_LightXmlParse(benchmark::State& state)
{
    // Fetched before the loop so that generating the text is not timed.
    const QString& text = DataPacket();
    for (auto _ : state) {
        // The tree is built and destroyed in each iteration, so the time covers freeing it too.
        THtXMLNode node(text);
        benchmark::DoNotOptimize(node.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_LightXmlParse)->Unit(benchmark::kMillisecond);

void BM_LightXmlWrite(benchmark::State& state)
{
    // Parsed once, outside the timing; the loop measures only writing.
    const THtXMLNode node(DataPacket());
    qsizetype written = 0;
    for (auto _ : state) {
        QString out = node.Code();
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    // Counts the length of the written text, which need not equal that of the input.
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["chars"] = double(written);
}
BENCHMARK(BM_LightXmlWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
