// The template language: one parsed template rendered over a row set of 10,000 rows with
// six attributes each (every value escaped), and the parsing of a 100 KB template.
// Throughput counts characters of output, or of template text for parsing.
#include "html/markup/xml/xml_node.h"
#include "html/reports/reports_library.h"
#include "html/reports/templates/template.h"

#include "bench/support/data_packet.h"

#include <benchmark/benchmark.h>

namespace {

const QString RowTemplate = QStringLiteral(
    "<table>{{#rows}}<tr><td>{{ID}}</td><td>{{NAME}}</td><td>{{CITY}}</td><td>{{AMOUNT}}</td>"
    "<td>{{DATE}}</td><td>{{STATUS}}</td></tr>\r\n{{/rows}}</table>");

void BM_TemplateRenderRows(benchmark::State& state)
{
    THtXMLNode packet(DataPacket());
    THtXMLNode* rows = packet.NodebyName(u"ROWDATA");
    THtTemplate t(RowTemplate);
    t.SetVariable(QStringLiteral("rows"), rows);
    qsizetype written = 0;
    for (auto _ : state) {
        QString out = t.Render();
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["chars"] = double(written);
    state.counters["rows"] = double(rows ? rows->Count() : 0);
}
BENCHMARK(BM_TemplateRenderRows)->Unit(benchmark::kMillisecond);

// About 100 KB of text, tags, sections, functions and verbatim blocks.
QString LargeTemplate()
{
    QString text;
    for (int i = 0; text.size() < 100 * 1024; ++i)
        text += QStringLiteral("<div class=\"c%1\">{{#items}}<span>{{name}} &amp; {{{raw}}}</span>{{^-last}}, "
                               "{{/-last}}{{/items}}{{#upper}}{{title}}{{/upper}}{{!note}}"
                               "<template-row><td>{{x}}</td></template-row></div>\r\n")
                    .arg(i);
    return text;
}

void BM_TemplateParse(benchmark::State& state)
{
    const QString text = LargeTemplate();
    for (auto _ : state) {
        THtTemplate t(text);
        benchmark::DoNotOptimize(t.TemplateSize);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_TemplateParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeReportsLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
