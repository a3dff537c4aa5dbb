// The XML data grid over a DATAPACKET of 100,000 rows of six columns (two integers, a
// float, a date, two strings), HTML on, in an 800 x 600 view: assigning the parsed packet,
// sorting by an integer, a float and a date column, a filtered load, and painting the
// first screen (with HTMLMultiline too, where the rows shown are measured as HTML).
#include "Libs/gui/vxml_tree.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/controls_library.h"

#include "bench/support/gui_benchmark_main.h"

#include <QApplication>
#include <QImage>
#include <QLatin1String>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int RowCount = 100000;

// The DATAPACKET in the form this grid reads: FIELD with name and sqltype, R rows,
// dates as "dd.mm.yyyy". Values come from a small linear congruential generator, so that
// no column is in order.
QString MakeGridPacket(int Rows)
{
    QString text = QStringLiteral(
        "<DATAPACKET><METADATA><FIELDS>"
        "<FIELD name=\"ID\" caption=\"Number\" sqltype=\"integer\"/>"
        "<FIELD name=\"QTY\" caption=\"Quantity\" sqltype=\"integer\"/>"
        "<FIELD name=\"PRICE\" caption=\"Price\" sqltype=\"double precision\"/>"
        "<FIELD name=\"DAY\" caption=\"Day\" sqltype=\"date\"/>"
        "<FIELD name=\"NAME\" caption=\"Name\" sqltype=\"varchar(60)\"/>"
        "<FIELD name=\"CITY\" caption=\"City\" sqltype=\"varchar(30)\"/>"
        "</FIELDS></METADATA><ROWDATA>");
    static const char* const cities[] = {"Moscow", "Kazan", "Samara", "Tver"};
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int i = 1; i <= Rows; ++i) {
        const uint32_t r = next();
        text += QStringLiteral("<R ID=\"%1\" QTY=\"%2\" PRICE=\"%3.%4\" DAY=\"%5.%6.%7\" NAME=\"Customer %8\" "
                               "CITY=\"%9\"/>")
                    .arg(i)
                    .arg(int(r % 20001) - 10000)
                    .arg(next() % 100000)
                    .arg(r % 100, 2, 10, QLatin1Char('0'))
                    .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(next() % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(2000 + next() % 25)
                    .arg(next())
                    .arg(QLatin1String(cities[r % 4]));
    }
    text += QStringLiteral("</ROWDATA></DATAPACKET>");
    return text;
}

// The parsed packet, made once.
TXMLNode* GridPacket()
{
    static const std::unique_ptr<TXMLNode> packet = TXMLNode::CreateDoc(MakeGridPacket(RowCount));
    return packet.get();
}

std::unique_ptr<framework::TVXMLTree> MakeGrid(bool Multiline)
{
    auto grid = std::make_unique<framework::TVXMLTree>();
    grid->resize(800, 600);
    grid->SetHTML(true);
    grid->SetHTMLMultiline(Multiline);
    grid->show();
    return grid;
}

void BM_AssignDatapacket(benchmark::State& State)
{
    auto grid = MakeGrid(false);
    TXMLNode* packet = GridPacket();
    for (auto _ : State)
        grid->AssignDatapacket(packet);
    State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_AssignDatapacket)->Unit(benchmark::kMillisecond);

// Arg: the column, 1 integer (QTY), 2 float (PRICE), 3 date (DAY). Each sort starts from
// the order of the packet (the ID column).
void BM_Sort(benchmark::State& State)
{
    auto grid = MakeGrid(false);
    grid->AssignDatapacket(GridPacket());
    const int32_t column = int32_t(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        grid->SortTree(0, sdAscending);
        State.ResumeTiming();
        grid->SortTree(column, sdAscending);
    }
    State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_Sort)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A quarter of the rows pass ("kazan" is in the CITY of every fourth).
void BM_FilteredLoad(benchmark::State& State)
{
    auto grid = MakeGrid(false);
    grid->Filter = QStringLiteral("kazan");
    TXMLNode* packet = GridPacket();
    for (auto _ : State)
        grid->AssignDatapacket(packet);
    State.counters["rows"] = double(grid->RootNodeCount());
}
BENCHMARK(BM_FilteredLoad)->Unit(benchmark::kMillisecond);

// Arg: HTMLMultiline. Each iteration loads the packet afresh (not timed) and paints the
// first screen: the view's layout of the rows and the measuring of those shown.
void BM_PaintFirstScreen(benchmark::State& State)
{
    auto grid = MakeGrid(State.range(0) != 0);
    QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        State.PauseTiming();
        grid->AssignDatapacket(GridPacket());
        State.ResumeTiming();
        grid->viewport()->render(&target);
    }
}
BENCHMARK(BM_PaintFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Painting the same screen again: rows measured, layout done.
void BM_RepaintScreen(benchmark::State& State)
{
    auto grid = MakeGrid(State.range(0) != 0);
    grid->AssignDatapacket(GridPacket());
    QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    grid->viewport()->render(&target);
    for (auto _ : State)
        grid->viewport()->render(&target);
}
BENCHMARK(BM_RepaintScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks<QApplication>(argc, argv, [] {
        InitializeControlsLibrary();
        framework::InitializeServicesLibrary();
    });
}
