// What the rows of a DATAPACKET cost a grid that shows them, in an 800 x 600 view: reading
// the packet (load), showing its rows and painting the first screen (show), and their end
// while shown: the packet's owner frees it, a script's node method clears the rows or
// deletes some of them, one by one, with the paint that follows.
#include "Libs/gui/vxml_tree.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/controls_library.h"

#include "bench/support/data_packet.h"
#include "bench/support/gui_benchmark_main.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int RowCount = 100000;

// The packet of a number of rows, its text made once per count: the four columns the grid
// shows, so that a million rows stay within a few hundred megabytes.
const QString& PacketText(int Rows)
{
    static std::map<int, QString> texts;
    QString& text = texts[Rows];
    if (text.isEmpty()) {
        static const char* const cities[] = {"Moscow", "Kazan", "Samara", "Tver"};
        text = QStringLiteral("<DATAPACKET><ROWDATA>");
        for (int i = 1; i <= Rows; ++i)
            text += QStringLiteral("<ROW ID=\"%1\" NAME=\"Customer %1\" CITY=\"%2\" AMOUNT=\"%3\"/>")
                        .arg(i)
                        .arg(QLatin1String(cities[i % 4]))
                        .arg(i * 37 % 100000);
        text += QStringLiteral("</ROWDATA></DATAPACKET>");
    }
    return text;
}

TXMLNode* RowsOf(TXMLNode& Packet)
{
    return Packet.Nodes().NodebyName(QStringLiteral("ROWDATA"));
}

// A grid of four columns with its rows shown and painted once, the tenth row focused.
struct TShownPacket
{
    explicit TShownPacket(int Rows) : Rows(Rows)
    {
        Grid->resize(800, 600);
        Grid->XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"ID\" WIDTH=\"60\"/><C HINT=\"NAME\" WIDTH=\"200\"/>"
                                         "<C HINT=\"CITY\" WIDTH=\"100\"/><C HINT=\"AMOUNT\" WIDTH=\"100\"/></HEADER>"));
        Grid->show();
    }
    void Show()
    {
        Packet = TXMLNode::CreateDoc(PacketText(Rows));
        Grid->ShowRows(RowsOf(*Packet));
        Paint();
        Grid->SetFocusedNode(Grid->RootNode()->Children[9].get());
    }
    void Paint() { Grid->viewport()->render(&Target); }

    int Rows;
    std::unique_ptr<framework::TVXMLTree> Grid = std::make_unique<framework::TVXMLTree>();
    QImage Target{800, 600, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<TXMLNode> Packet;
};

void BM_LoadRows(benchmark::State& State)
{
    const QString& text = MakeDataPacket(RowCount);
    for (auto _ : State) {
        std::unique_ptr<TXMLNode> packet = TXMLNode::CreateDoc(text);
        State.PauseTiming();
        packet.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond);

// The packet read once; each iteration shows its rows again and paints.
void BM_ShowRows(benchmark::State& State)
{
    TShownPacket shown(RowCount);
    shown.Packet = TXMLNode::CreateDoc(PacketText(RowCount));
    for (auto _ : State) {
        shown.Grid->ShowRows(RowsOf(*shown.Packet));
        shown.Paint();
    }
    State.SetItemsProcessed(State.iterations() * RowCount);
}
BENCHMARK(BM_ShowRows)->Unit(benchmark::kMillisecond);

// Arg: how the rows end. 0: the owner frees the packet; 1: a script clears the rows
// (clearnodes); 2: the host frees them through the list (Nodes().Delete) row by row from
// the end, the grid letting go of each in turn, for a tenth of the rows.
void BM_FreeShownRows(benchmark::State& State)
{
    TShownPacket shown(RowCount);
    const int64_t how = State.range(0);
    for (auto _ : State) {
        State.PauseTiming();
        shown.Show();
        State.ResumeTiming();
        if (how == 0) {
            shown.Packet.reset();
        } else if (how == 1) {
            RowsOf(*shown.Packet)->Nodes().ClearNodes();
        } else {
            TXMLNodeList& rows = RowsOf(*shown.Packet)->Nodes();
            for (int i = 0; i < RowCount / 10; ++i)
                rows.Delete(rows.Count() - 1);
        }
    }
}
BENCHMARK(BM_FreeShownRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// One row deleted by a script's node method (deletenode) from the rows shown. Args: the
// rows shown; 0: the first row, the focus on it from the tenth deletion on, 1: the last
// row. Taking the first row out of the row set's own list moves the rows behind it, a cost
// of its own: BM_DeleteRow measures it without a grid.
void BM_DeleteShownRow(benchmark::State& State)
{
    TShownPacket shown(int(State.range(0)));
    shown.Show();
    TXMLNode* rows = RowsOf(*shown.Packet);
    const bool last = State.range(1) == 1;
    for (auto _ : State)
        rows->DeleteNode(last ? rows->Count() - 1 : 0);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_DeleteShownRow)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The same deletions from rows that no grid shows.
void BM_DeleteRow(benchmark::State& State)
{
    const std::unique_ptr<TXMLNode> packet = TXMLNode::CreateDoc(PacketText(int(State.range(0))));
    TXMLNode* rows = RowsOf(*packet);
    const bool last = State.range(1) == 1;
    for (auto _ : State)
        rows->DeleteNode(last ? rows->Count() - 1 : 0);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_DeleteRow)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// A tenth of 100,000 rows deleted one by one by a script's node method, and the paint that
// follows. Args: which rows, 0: from the front, 1: from the end, 2: every other one from
// the front; 1: shown in the grid, 0: the same rows shown nowhere (the row set's share).
void BM_ShownRowsLeaveOneByOne(benchmark::State& State)
{
    constexpr int Leaving = RowCount / 10;
    TShownPacket shown(RowCount);
    const int64_t which = State.range(0);
    const bool inGrid = State.range(1) == 1;
    for (auto _ : State) {
        State.PauseTiming();
        if (inGrid)
            shown.Show();
        else
            shown.Packet = TXMLNode::CreateDoc(PacketText(RowCount));
        TXMLNode* rows = RowsOf(*shown.Packet);
        State.ResumeTiming();
        for (int i = 0; i < Leaving; ++i)
            rows->DeleteNode(which == 0 ? 0 : which == 1 ? rows->Count() - 1 : i);
        if (inGrid)
            shown.Paint();
    }
    State.SetItemsProcessed(State.iterations() * Leaving);
}
BENCHMARK(BM_ShownRowsLeaveOneByOne)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks<QApplication>(argc, argv, [] {
        InitializeControlsLibrary();
        framework::InitializeServicesLibrary();
    });
}
