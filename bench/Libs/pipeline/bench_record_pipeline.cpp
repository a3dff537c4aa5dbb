// Records per second through a root core: a reader that takes its records from memory and
// five processors that each read all 20 fields of mixed types and write four of them,
// through field pointers found once at registration, with tracing off. Also the same
// chain with every tenth record stopped, and such a record in its binary, text and XML
// forms.
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/field_list.h"
#include "Libs/services/xml/xml_node.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace framework;

// Five workers writing four fields each cover all 20, so a change here must keep to the blocks
// that TBenchPipeline hands out through "first".
constexpr int kFields = 20;
constexpr int kRecordsPerRun = 10000;
// A run of 10,000 records goes through these rows 39 times and then takes the first 16 again.
constexpr int kRowsInMemory = 256;

// The five types repeat, so 20 fields hold four of each; field 7, for example, is a cfInt64 (7 % 5
// = 2).
TVornFieldType TypeOf(int i)
{
    static const TVornFieldType types[] = {cfString, cfInt, cfInt64, cfFloat, cfDateTime};
    return types[i % 5];
}

// The 20 fields, registered or found by every processor.
struct TFieldSet
{
    // Null until Register has run; this struct never deletes the fields it points to.
    std::array<TVornField*, kFields> f{};

    void Register(TVornProcessor& P)
    {
        for (int i = 0; i < kFields; ++i)
            f[size_t(i)] = P.NewField(TypeOf(i), QStringLiteral("field%1").arg(i), 20);
    }
};

// Holds a text and a number for every field, whatever its type, so that the reader has nothing to
// format while it delivers records.
struct TRow
{
    std::array<QString, kFields> text;
    std::array<int64_t, kFields> number{};
};

// Made on the first call and shared by every later one.
const std::vector<TRow>& Rows()
{
    static const std::vector<TRow> rows = [] {
        std::vector<TRow> r(kRowsInMemory);
        for (int i = 0; i < kRowsInMemory; ++i)
            for (int j = 0; j < kFields; ++j) {
                r[size_t(i)].text[size_t(j)] = QStringLiteral("value %1/%2").arg(i).arg(j);
                // Row 3, field 7 gives 3007. The largest number, 255019, fits the int32_t that the
                // reader narrows it to for cfInt fields.
                r[size_t(i)].number[size_t(j)] = int64_t(i) * 1000 + j;
            }
        return r;
    }();
    return rows;
}

class TMemoryReader : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        // The name must match the "class" attribute in the configuration that TBenchPipeline
        // writes.
        static const CVornClass c(QStringLiteral("TMemoryReader"), TVornProcessor::StaticClass(),
                                  VornFactory<TMemoryReader>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        Fields.Register(*this);
    }
    bool Next() override
    {
        // Limit starts at 0, so the reader delivers nothing until a benchmark raises it.
        if (Delivered >= Limit)
            return false;
        // The count goes up after its use, so record 0 takes row 0 and record 256 takes row 0
        // again.
        const TRow& row = Rows()[size_t(Delivered++ % kRowsInMemory)];
        for (int i = 0; i < kFields; ++i) {
            TVornField& field = *Fields.f[size_t(i)];
            switch (field.DataType) {
            case cfString:
                field.Value = row.text[size_t(i)];
                break;
            case cfInt:
                field.AsInt = int32_t(row.number[size_t(i)]);
                break;
            case cfInt64:
                field.AsInt64 = row.number[size_t(i)];
                break;
            default:
                // Takes cfFloat as well as cfDateTime: field 3 of row 2 becomes 40000 + 2003 /
                // 1000 = 40002.003.
                field.AsDateTime = 40000.0 + double(row.number[size_t(i)]) / 1000.0;
                break;
            }
            field.IsNull = false;
        }
        return true;
    }
    bool Process() override { return true; }

    TFieldSet Fields;
    int64_t Delivered = 0;
    int64_t Limit = 0;
};

class TWorker : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TWorker"), TVornProcessor::StaticClass(), VornFactory<TWorker>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        Fields.Register(*this);
        // Must be from 0 to 16, since Process writes First to First + 3 without a check.
        First = AConfig->GetAttrI(QStringLiteral("first"));
        StopEvery = AConfig->GetAttrI(QStringLiteral("stop"));
    }
    bool Process() override
    {
        // Reads every field...
        int64_t sum = 0;
        // Reads all four members of each field, whatever its type. The sum is used below: every
        // worker's block holds a cfInt or cfInt64 field (12 to 15 has one at 12), so the reads are
        // not idle.
        for (TVornField* field : Fields.f)
            sum += field->Value.size() + field->AsInt + field->AsInt64 + int64_t(field->AsDateTime);
        // ...and writes four of its own.
        for (int i = First; i < First + 4; ++i) {
            TVornField& field = *Fields.f[size_t(i)];
            switch (field.DataType) {
            case cfString:
                field.Value = Label;
                break;
            case cfInt:
                field.AsInt = int32_t(sum);
                break;
            case cfInt64:
                field.AsInt64 = sum;
                break;
            default:
                // Does not drift over a run, as the reader sets the field anew for each record.
                field.AsDateTime += 1.0;
                break;
            }
        }
        // Without a "stop" the test ends at the first condition, which avoids a remainder by zero
        // and leaves Seen alone. With 10, the calls numbered 10, 20, 30 and so on return false.
        // Seen carries on from run to run.
        return StopEvery == 0 || ++Seen % StopEvery != 0;
    }

    TFieldSet Fields;
    int First = 0;
    int StopEvery = 0;
    int64_t Seen = 0;
    const QString Label = QStringLiteral("processed");
};

// Builds a registered and started core with the reader first and five workers after it. Only the
// last worker gets StopEvery, so a stopped record has already passed through the other four.
struct TBenchPipeline
{
    explicit TBenchPipeline(int StopEvery)
    {
        // Both classes are added before Core->Register, which reads a configuration that names
        // them.
        ProcessorClasses().Add(TMemoryReader::StaticClass());
        ProcessorClasses().Add(TWorker::StaticClass());
        QString processors = QStringLiteral("<Processor class=\"TMemoryReader\" name=\"reader\"/>");
        for (int i = 0; i < 5; ++i)
            processors += QStringLiteral("<Processor class=\"TWorker\" name=\"w%1\"><c first=\"%2\" stop=\"%3\"/></Processor>")
                              .arg(i)
                              .arg(i * 4)
                              .arg(i == 4 ? StopEvery : 0);
        Config = TXMLNode::CreateDoc(QStringLiteral("<Core><Processors>%1</Processors></Core>").arg(processors));
        Core = std::make_unique<TVornCore>(nullptr);
        Core->Register(nullptr, Config.get());
        // The cast holds because the configuration gives the name "reader" to a TMemoryReader.
        Reader = static_cast<TMemoryReader*>(Core->FindProcessor(QStringLiteral("reader")));
        Core->StartProcessing();
    }

    // Declared before Core so that it is destroyed after it: the configuration outlives the core
    // registered from it.
    std::unique_ptr<TXMLNode> Config;
    std::unique_ptr<TVornCore> Core;
    TMemoryReader* Reader = nullptr;
};

void RunRecords(benchmark::State& state, int StopEvery)
{
    TBenchPipeline pipe(StopEvery);
    for (auto _ : state) {
        // Rewinds the reader; otherwise every run after the first would find Delivered at Limit
        // and get no records.
        pipe.Reader->Delivered = 0;
        pipe.Reader->Limit = kRecordsPerRun;
        pipe.Core->Run();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordsPerRun);
    // Errors is not reset between runs, so the division gives the mean per run.
    state.counters["errors"] = double(pipe.Core->Errors) / double(state.iterations());
}

void BM_RecordPipeline(benchmark::State& state)
{
    RunRecords(state, 0);
}
BENCHMARK(BM_RecordPipeline)->Unit(benchmark::kMillisecond);

void BM_RecordPipelineStopEveryTenth(benchmark::State& state)
{
    RunRecords(state, 10);
}
BENCHMARK(BM_RecordPipelineStopEveryTenth)->Unit(benchmark::kMillisecond);

void BM_PackUnpackRecord(benchmark::State& state)
{
    TBenchPipeline pipe(0);
    // One record is taken by calling Next and Process directly, which leaves its values in the
    // fields for the loop.
    pipe.Reader->Limit = 1;
    pipe.Core->Next();
    pipe.Core->Process();
    TVornFieldList& fields = *pipe.Core->GetFields();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray record = fields.PackFields();
        // Unpacks into the fields just packed, so the loop needs no new record.
        fields.UnpackFields(record);
        bytes = record.size();
        benchmark::DoNotOptimize(record.constData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PackUnpackRecord);

// One record of the chain (its 20 fields after every worker) in each of its forms: packed,
// unpacked from its packed bytes, as text and as XML text.
enum TRecordForm { rfPacked, rfUnpacked, rfText, rfXML };

void BM_RecordForm(benchmark::State& state)
{
    TBenchPipeline pipe(0);
    pipe.Reader->Limit = 1;
    pipe.Core->Next();
    pipe.Core->Process();
    TVornFieldList& fields = *pipe.Core->GetFields();
    // Packed once before the loop, so that rfUnpacked times unpacking alone.
    const QByteArray packed = fields.PackFields();
    const auto form = TRecordForm(state.range(0));
    for (auto _ : state) {
        switch (form) {
        case rfPacked:
            benchmark::DoNotOptimize(fields.PackFields().constData());
            break;
        case rfUnpacked:
            fields.UnpackFields(packed);
            break;
        case rfText:
            benchmark::DoNotOptimize(fields.AsString(QStringLiteral(";")).constData());
            break;
        case rfXML:
            benchmark::DoNotOptimize(fields.AsXML()->Code().constData());
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
// DenseRange includes both ends, so the arguments are 0 to 3 in the order of TRecordForm; a form
// added after rfXML needs a new end here.
BENCHMARK(BM_RecordForm)->ArgName("packed_unpacked_text_xml")->DenseRange(rfPacked, rfXML);

} // namespace

BENCHMARK_MAIN();
