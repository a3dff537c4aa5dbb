// Markup into a node tree on the shared corpus: throughput, and the memory the tree takes
// per node beyond its text.
#include "html/markup/nodes/html_node.h"
#include "html/markup/nodes/html_parser.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

// Bytes held by objects made with operator new (nodes, lists, attribute objects; not the
// character data of strings, which Qt allocates with malloc), as the allocator's usable
// sizes of the blocks.
static int64_t gLiveNewBytes = 0;

void* operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    gLiveNewBytes += int64_t(malloc_usable_size(p));
    return p;
}

void operator delete(void* p) noexcept
{
    if (p)
        gLiveNewBytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

namespace {

struct TCorpusFile
{
    QString text;
    int64_t bytes = 0;
};

const TCorpusFile& Corpus(const char* name)
{
    static std::map<std::string, TCorpusFile> files;
    TCorpusFile& file = files[name];
    if (file.bytes == 0) {
        // The environment may point elsewhere, e.g. when building outside the main checkout.
        const QByteArray dir = qEnvironmentVariableIsSet("HT_CORPUS_DIR") ? qgetenv("HT_CORPUS_DIR")
                                                                          : QByteArray(HT_CORPUS_DIR);
        QFile f(QString::fromUtf8(dir) + u'/' + QString::fromUtf8(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", name);
            std::exit(1);
        }
        const QByteArray data = f.readAll();
        file.bytes = data.size();
        file.text = QString::fromUtf8(data);
    }
    return file;
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct TTreeStats
{
    int64_t nodes = 0;
    int64_t textChars = 0; // content of text, comment and raw-body nodes
    int64_t attributes = 0;
};

void Count(THTMLNode* node, TTreeStats& stats)
{
    ++stats.nodes;
    stats.textChars += node->Content().size();
    if (node->Attributes())
        stats.attributes += node->Attributes()->Count();
    if (node->Count() > 0)
        for (THTMLNode* child : *node->Nodes())
            Count(child, stats);
}

void BM_ParseIntoTree(benchmark::State& state, const char* name)
{
    const TCorpusFile& file = Corpus(name);
    for (auto _ : state) {
        THTMLNode root;
        root.Parse(file.text);
        benchmark::DoNotOptimize(root.Count());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);

    // Memory of one tree: the heap in use with the tree built, less the heap before.
    malloc_trim(0);
    const size_t before = HeapInUse();
    TTreeStats stats;
    {
        auto root = std::make_unique<THTMLNode>();
        const int64_t newBefore = gLiveNewBytes;
        root->Parse(file.text);
        const size_t after = HeapInUse();
        const double objects = double(gLiveNewBytes - newBefore);
        Count(root.get(), stats);
        const double total = double(after - before);
        state.counters["nodes"] = double(stats.nodes);
        state.counters["attrs"] = double(stats.attributes);
        state.counters["B/node"] = total / double(stats.nodes);
        state.counters["B/node_beyond_text"] = (total - 2.0 * double(stats.textChars)) / double(stats.nodes);
        state.counters["new_B/node"] = objects / double(stats.nodes);
    }
}

void BM_ParserItems(benchmark::State& state, const char* name)
{
    const TCorpusFile& file = Corpus(name);
    int64_t items = 0;
    for (auto _ : state) {
        THtmlParser HP(file.text, false);
        while (HP.NextItem())
            ++items;
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
    state.counters["items"] = benchmark::Counter(double(items) / double(state.iterations()));
}

void BM_Serialise(benchmark::State& state, const char* name)
{
    const TCorpusFile& file = Corpus(name);
    THTMLNode root;
    root.Parse(file.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(root.GetInnerHTML());
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

} // namespace

BENCHMARK_CAPTURE(BM_ParseIntoTree, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseIntoTree, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseIntoTree, css, "css.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParserItems, text, "text.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParserItems, table, "table.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serialise, text, "text.html")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
