// The HTML tree with 100,000 nodes of three HTML cells each, multi-line, in an 800 x 600
// view: filling it, painting it at the top, the middle and the end, and scrolling a page
// (also on a 1,000-node tree, for comparison).
#include "html/controls/controls_library.h"
#include "html/controls/tree/ht_virtual_tree.h"

#include "bench/support/gui_benchmark_main.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Three HTML cells of a node.
void FillNode(THtVirtualTree& Tree, TVirtualNode* Node, int I)
{
    Tree.SetText(Node, 0, QStringLiteral("<b>Item %1</b> <i>of the list</i>").arg(I));
    Tree.SetText(Node, 1, QStringLiteral("<span style=\"color:#c00000\">%1.00</span>").arg(I * 7));
    Tree.SetText(Node, 2, QStringLiteral("first line<br><small>second line %1</small>").arg(I));
}

void Fill(THtVirtualTree& Tree, int Count)
{
    Tree.BeginUpdate();
    Tree.Clear();
    for (int i = 0; i < Count; ++i)
        FillNode(Tree, Tree.AddChild(nullptr), i);
    Tree.EndUpdate();
}

std::unique_ptr<THtVirtualTree> MakeTree(int Count)
{
    auto tree = std::make_unique<THtVirtualTree>();
    tree->resize(800, 600);
    tree->SetHTML(true);
    tree->SetHTMLMultiline(true);
    for (int i = 0; i < 3; ++i)
        tree->Header().Columns().Add()->SetWidth(250);
    tree->show();
    Fill(*tree, Count);
    return tree;
}

// Paints the view as its paint event would.
void PaintView(THtVirtualTree& Tree, QImage& Target)
{
    Tree.viewport()->render(&Target);
}

void BM_Fill100k(benchmark::State& State)
{
    auto tree = MakeTree(0);
    for (auto _ : State) {
        // Freeing the last fill's nodes is not part of filling.
        State.PauseTiming();
        tree->Clear();
        State.ResumeTiming();
        Fill(*tree, 100000);
    }
    State.SetItemsProcessed(State.iterations() * 100000);
}
BENCHMARK(BM_Fill100k)->Unit(benchmark::kMillisecond);

// Arg: where the view stands, 0 top, 1 middle, 2 end.
void BM_Paint100k(benchmark::State& State)
{
    auto tree = MakeTree(100000);
    QImage target(tree->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    PaintView(*tree, target); // the first layout of the rows
    QScrollBar* bar = tree->verticalScrollBar();
    bar->setValue(State.range(0) == 0 ? 0 : State.range(0) == 1 ? bar->maximum() / 2 : bar->maximum());
    PaintView(*tree, target); // the first measuring of the rows in view
    for (auto _ : State)
        PaintView(*tree, target);
}
BENCHMARK(BM_Paint100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Arg: the number of nodes. Every iteration scrolls one page on (back to the top at the
// end) and paints; rows come into view that were never measured on the large tree.
void BM_ScrollPage(benchmark::State& State)
{
    auto tree = MakeTree(int(State.range(0)));
    QImage target(tree->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    PaintView(*tree, target);
    QScrollBar* bar = tree->verticalScrollBar();
    for (auto _ : State) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        PaintView(*tree, target);
    }
}
BENCHMARK(BM_ScrollPage)->Arg(100000)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks<QApplication>(argc, argv, [] {
        InitializeControlsLibrary();
    });
}
