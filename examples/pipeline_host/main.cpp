// A host of the record pipeline: rates calls through a chain built from an XML
// configuration (a reader of its own that also drops malformed calls, a processor list
// with one tariff per plan of an in-memory dictionary, a writer), first as a batch that
// the reader delivers, then one call at a time through ProcessCDR, and prints each
// record and the counters. It needs no display and no database.
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/dictionary.h"
#include "Libs/pipeline/pipeline_library.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "platform/system/translation.h"

#include <QStringList>
#include <cstdio>
#include <memory>

using namespace framework;

// Reads a call "caller;plan;seconds" from the field CDR. In a batch it delivers the
// calls it is given (Next); a call that does not read is skipped with the reason
// "malformed".
class TCallReader : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;

    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TCallReader"), TVornProcessor::StaticClass(),
                                  VornFactory<TCallReader>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig); // takes the field "Reason" (fReason)
        Cdr = NewField(cfString, QStringLiteral("CDR"), 200, QStringLiteral("Call record"));
        Caller = NewField(cfString, QStringLiteral("caller"), 20);
        Plan = NewField(cfInt, QStringLiteral("plan"), 0);
        Seconds = NewField(cfInt, QStringLiteral("seconds"), 0);
        Skip = NewField(cfString, QStringLiteral("Skip"), 10);
    }
    bool Next() override
    {
        if (At >= Calls.size())
            return false;
        Cdr->SetAsString(Calls[At++]);
        return true;
    }
    bool Process() override
    {
        const QStringList parts = Cdr->Value.split(u';');
        bool plan = false;
        bool seconds = false;
        if (parts.size() == 3) {
            Plan->AsInt = parts[1].toInt(&plan);
            Seconds->AsInt = parts[2].toInt(&seconds);
        }
        if (!plan || !seconds) {
            Skip->Value = QStringLiteral("1");
            fReason->Value = QStringLiteral("malformed");
            return true;
        }
        Caller->Value = parts[0];
        return true;
    }

    QStringList Calls;
    qsizetype At = 0;
    TVornField* Cdr = nullptr;
    TVornField* Caller = nullptr;
    TVornField* Plan = nullptr;
    TVornField* Seconds = nullptr;
    TVornField* Skip = nullptr;
};

// One tariff of a plan: its configuration is the plan's entry in the dictionary.
class TTariff : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;

    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TTariff"), TVornProcessor::StaticClass(), VornFactory<TTariff>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        CentsPerMinute = AConfig->GetAttrI(QStringLiteral("cents_per_minute"));
        Seconds = NewField(cfInt, QStringLiteral("seconds"), 0);
        Amount = NewField(cfInt, QStringLiteral("amount"), 0);
    }
    bool Process() override
    {
        Amount->AsInt = (Seconds->AsInt + 59) / 60 * CentsPerMinute;
        Amount->IsNull = false;
        return true;
    }

    int CentsPerMinute = 0;
    TVornField* Seconds = nullptr;
    TVornField* Amount = nullptr;
};

// Writes every rated call; a call no tariff rated stops here, as an error.
class TCallWriter : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;

    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TCallWriter"), TVornProcessor::StaticClass(),
                                  VornFactory<TCallWriter>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        Caller = NewField(cfString, QStringLiteral("caller"), 20);
        Plan = NewField(cfInt, QStringLiteral("plan"), 0);
        Amount = NewField(cfInt, QStringLiteral("amount"), 0);
    }
    bool Process() override
    {
        if (Amount->IsNull) {
            fReason->Value = QStringLiteral("no tariff");
            return false;
        }
        std::printf("  %s, plan %d: %d cents\n", qPrintable(Caller->Value), Plan->AsInt, Amount->AsInt);
        return true;
    }

    TVornField* Caller = nullptr;
    TVornField* Plan = nullptr;
    TVornField* Amount = nullptr;
};

const char* const Configuration = R"(<Billing>
  <Processors>
    <Processor class="TCallReader" name="in"/>
    <Processor class="TVornProcessorList" name="tariffs">
      <list keyfield="plan" itemclass="TTariff" dictionary="plans"/>
    </Processor>
    <Processor class="TCallWriter" name="out"/>
  </Processors>
</Billing>)";

// A root core with its configuration, which outlives it, and its dictionary of plans.
struct TBilling
{
    TBilling() : Config(TXMLNode::CreateDoc(QString::fromUtf8(Configuration))), Core(nullptr)
    {
        Core.LogLevel = 1; // the summary of stopped records; 0 (the default) writes nothing
        Core.SetOnWriteLog([](const QString& s) { std::printf("  log: %s\n", qPrintable(s)); });

        auto plans = std::make_unique<TVornDictionary>(&Core);
        for (const char* plan : {R"(<plan id="1" name="basic" cents_per_minute="5"/>)",
                                 R"(<plan id="2" name="night" cents_per_minute="3"/>)"}) {
            std::unique_ptr<TXMLNode> item = TXMLNode::CreateDoc(QString::fromUtf8(plan));
            const QString id = item->GetAttr(QStringLiteral("id"));
            plans->AddItem(id, std::move(item));
        }
        Core.RegisterDictionary(QStringLiteral("plans"), plans.get());
        Core.ObjectList.Add(std::move(plans)); // the core frees it

        Core.Register(nullptr, Config.get());
    }

    void PrintCounters() const
    {
        std::printf("  processed %lld, errors %lld\n", static_cast<long long>(Core.Processed),
                    static_cast<long long>(Core.Errors));
        for (const TVornProcessor* p : Core.Processors)
            std::printf("  %s stopped %lld\n", qPrintable(p->Name()), static_cast<long long>(p->SkipCount));
    }

    std::unique_ptr<TXMLNode> Config;
    TVornCore Core;
};

// The calls of the example: caller, plan, seconds; two of them do not read.
QStringList MakeCalls()
{
    QStringList calls;
    const struct
    {
        const char* Caller;
        const char* Plan;
        int Seconds;
    } made[] = {{"alice", "1", 61}, {"bob", "2", 30}, {"carol", "x", 10}, {"dave", "9", 120}, {"erin", "1", 600}};
    for (const auto& call : made)
        calls.append(QStringLiteral("%1;%2;%3")
                         .arg(QLatin1String(call.Caller), QLatin1String(call.Plan), QString::number(call.Seconds)));
    calls.append(QStringLiteral("frank;2"));
    return calls;
}

int main()
{
    InitializeServicesLibrary();
    InitializePipelineLibrary();
    ProcessorClasses().Add(TCallReader::StaticClass());
    ProcessorClasses().Add(TTariff::StaticClass());
    ProcessorClasses().Add(TCallWriter::StaticClass());
    // The pipeline's own messages pass through the translation lookup.
    SetTranslationLookup([](const QString& Text) {
        return Text == QStringLiteral("Сводка необработанных записей:") ? QStringLiteral("Calls not written:") : Text;
    });
    const QStringList calls = MakeCalls();
    try {
        std::printf("In a batch:\n");
        {
            TBilling billing;
            static_cast<TCallReader*>(billing.Core.FindProcessor(QStringLiteral("in")))->Calls = calls;
            billing.Core.StartProcessing();
            billing.Core.Run();
            billing.Core.EndProcessing();
            billing.PrintCounters();
        }
        std::printf("One by one:\n");
        {
            TBilling billing;
            billing.Core.StartProcessing();
            for (const QString& call : calls)
                billing.Core.ProcessCDR(QStringLiteral("in"), call, QStringLiteral("billing"));
            billing.Core.EndProcessing();
            billing.PrintCounters();
        }
    } catch (const Exception& Error) {
        std::fprintf(stderr, "%s\n", Error.what());
        return 1;
    }
    FinalizePipelineLibrary();
    FinalizeServicesLibrary();
    return 0;
}
