// What the rows of a DATAPACKET of 100,000 rows cost a grid that shows them, in an 800 x
// 600 view: reading the packet (load), showing its rows and painting the first screen
// (show), and their end while shown: the packet's owner frees it, a script's node method
// clears the rows or deletes one of them.
#include "Libs/gui/vxml_tree.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/controls_library.h"

#include "bench/support/data_packet.h"
#include "bench/support/gui_benchmark_main.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int RowCount = 100000;

const QString& PacketText()
{
    static const QString text = MakeDataPacket(RowCount);
    return text;
}

TXMLNode* RowsOf(TXMLNode& Packet)
{
    return Packet.Nodes().NodebyName(QStringLiteral("ROWDATA"));
}

// A grid of four columns with its rows shown and painted once, the tenth row focused.
struct TShownPacket
{
    TShownPacket()
    {
        Grid->resize(800, 600);
        Grid->XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"ID\" WIDTH=\"60\"/><C HINT=\"NAME\" WIDTH=\"200\"/>"
                                         "<C HINT=\"CITY\" WIDTH=\"100\"/><C HINT=\"AMOUNT\" WIDTH=\"100\"/></HEADER>"));
        Grid->show();
    }
    void Show()
    {
        Packet = TXMLNode::CreateDoc(PacketText());
        Grid->ShowRows(RowsOf(*Packet));
        Paint();
        Grid->SetFocusedNode(Grid->RootNode()->Children[9].get());
    }
    void Paint() { Grid->viewport()->render(&Target); }

    std::unique_ptr<framework::TVXMLTree> Grid = std::make_unique<framework::TVXMLTree>();
    QImage Target{800, 600, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<TXMLNode> Packet;
};

void BM_LoadRows(benchmark::State& State)
{
    const QString& text = PacketText();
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
    TShownPacket shown;
    shown.Packet = TXMLNode::CreateDoc(PacketText());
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
    TShownPacket shown;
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

// One row deleted by a script's node method (deletenode) at the front of the rows shown.
void BM_DeleteShownRow(benchmark::State& State)
{
    TShownPacket shown;
    shown.Show();
    TXMLNode* rows = RowsOf(*shown.Packet);
    for (auto _ : State)
        rows->DeleteNode(0);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_DeleteShownRow)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks<QApplication>(argc, argv, [] {
        InitializeControlsLibrary();
        framework::InitializeServicesLibrary();
    });
}
