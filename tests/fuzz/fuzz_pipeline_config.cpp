// A pipeline configuration and up to four dictionaries, registered with a root core,
// which then runs records, takes dictionary changes and reloads. Registration either
// builds the chain or raises the library's error; nothing crashes, hangs or leaks.
//
// Bit 0 of the first byte chooses the form of the rest. Set: UTF-8 text, parts separated
// by NUL characters: the configuration, then dictionaries, each an element named like the
// dictionary whose child elements are its items, keyed by their "id". Clear: the bytes
// choose, step by step, a well-formed configuration and dictionaries from the keys that
// cores, selectors and processor lists read, so that lists refer to one another's
// dictionaries (and to their own). Bit 1 turns BreakOnException off.
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/dictionary.h"
#include "Libs/pipeline/pipeline_library.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace framework;

// At most this many dictionaries of at most this many items: lists over dictionaries
// whose items are lists again multiply, and the fuzzer is to find faults, not sizes.
constexpr int kMaxDictionaries = 4;
constexpr int kMaxItems = 4;
constexpr int kMaxDepth = 5;

// Delivers up to three records ("records" of its element), each with a CDR text and a
// key; a record it processes is stopped with a skip text when its key is even.
class TFuzzReader : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TFuzzReader"), TVornProcessor::StaticClass(),
                                  VornFactory<TFuzzReader>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        Cdr = NewField(cfString, QStringLiteral("CDR"), 100);
        Key = NewField(cfInt, QStringLiteral("k"), 0);
        Skip = NewField(cfString, QStringLiteral("Skip"), 10);
        Records = AConfig ? std::clamp(AConfig->GetAttrI(QStringLiteral("records")), 0, 3) : 0;
    }
    bool Next() override
    {
        if (Delivered >= Records)
            return false;
        ++Delivered;
        Cdr->SetAsString(QStringLiteral("call %1").arg(Delivered));
        Key->AsInt = Delivered;
        return true;
    }
    bool Process() override
    {
        if (Key->AsInt > 0 && Key->AsInt % 2 == 0)
            Skip->Value = QStringLiteral("even");
        return true;
    }

    TVornField* Cdr = nullptr;
    TVornField* Key = nullptr;
    TVornField* Skip = nullptr;
    int Records = 0;
    int Delivered = 0;
};

// Writes every record in its text and XML forms; stops records without a CDR text.
class TFuzzWriter : public TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TFuzzWriter"), TVornProcessor::StaticClass(),
                                  VornFactory<TFuzzWriter>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        Cdr = NewField(cfString, QStringLiteral("CDR"), 100);
    }
    bool Process() override
    {
        if (!Parent)
            return false;
        Written += Parent->GetFields()->AsString(QStringLiteral(";")).size();
        Written += Parent->GetFields()->AsXML()->Code().size();
        return !Cdr->Value.isEmpty();
    }

    TVornField* Cdr = nullptr;
    qsizetype Written = 0;
};

// The bytes of a generated input, one choice at a time; 0 once they are used up.
class TChoices
{
public:
    TChoices(const uint8_t* AData, size_t ASize) : fData(AData), fSize(ASize) {}
    int Pick(int Count)
    {
        return fPos < fSize ? fData[fPos++] % Count : 0;
    }
    template <size_t N>
    const char* Of(const char* const (&Options)[N])
    {
        return Options[Pick(int(N))];
    }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPos = 0;
};

const char* const kClasses[] = {"TVornCore",  "TVornProcessorList", "TVornSelector", "TFuzzReader",
                                "TFuzzWriter", "TVornProcessorList", "TNope",         ""};
const char* const kNames[] = {"a", "b", "in", "out", "a", ""};
const char* const kDictionaries[] = {"d0", "d1", "d2", "d3", "D1(x)", "nope", ""};
const char* const kKeyFields[] = {"auto", "k", "auto", "n", " ", "CDR"};
const char* const kIds[] = {"1", "2", "3", "1", "0", "-1", "x", ""};
const char* const kTypes[] = {"cfInt", "cfString", "cfFloat", "cfDate", "cfBoolean", "number"};

QString Attr(const char* Name, const QString& Value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Name), Value);
}

QString Attr(const char* Name, const char* Value)
{
    return Attr(Name, QString::fromLatin1(Value));
}

QString Processors(TChoices& C, int Depth);

// The keys of any processor's own element, chosen one by one; and its children.
QString Keys(TChoices& C)
{
    QString keys;
    const int mask = C.Pick(256);
    if (mask & 1)
        keys += Attr("keyfield", C.Of(kKeyFields));
    if (mask & 2)
        keys += Attr("itemclass", C.Of(kClasses));
    if (mask & 4)
        keys += Attr("dictionary", C.Of(kDictionaries));
    if (mask & 8)
        keys += Attr("object_id", C.Of(kIds));
    if (mask & 16)
        keys += Attr("KeyField", C.Of(kKeyFields));
    if (mask & 32)
        keys += Attr("records", QString::number(C.Pick(4)));
    if (mask & 64)
        keys += Attr("prefix", C.Of(kNames));
    if (mask & 128)
        keys += Attr("readonly", "1");
    return keys;
}

QString Children(TChoices& C, int Depth)
{
    QString children;
    const int mask = C.Pick(8);
    if (mask & 1) {
        children += QStringLiteral("<Fields>");
        for (int i = C.Pick(3); i > 0; --i)
            children += QStringLiteral("<f") + Attr("name", C.Of(kNames)) + Attr("publicname", C.Of(kNames)) +
                        Attr("type", C.Of(kTypes)) + Attr("size", QString::number(C.Pick(20))) + QStringLiteral("/>");
        children += QStringLiteral("</Fields>");
    }
    if (mask & 2) {
        children += QStringLiteral("<Table>");
        for (int i = C.Pick(4); i > 0; --i)
            children += QStringLiteral("<r") + Attr(C.Of(kKeyFields), C.Of(kIds)) + QStringLiteral(">") +
                        QString::fromLatin1(C.Of(kNames)) + QStringLiteral("</r>");
        children += QStringLiteral("</Table>");
    }
    if (mask & 4)
        children += Processors(C, Depth + 1);
    return children;
}

QString Element(TChoices& C, const char* Name, const QString& Attributes, int Depth)
{
    const QString children = Depth < kMaxDepth ? Children(C, Depth) : QString();
    const QString open = QStringLiteral("<") + QLatin1String(Name) + Attributes + Keys(C);
    return children.isEmpty() ? open + QStringLiteral("/>")
                              : open + QStringLiteral(">") + children + QStringLiteral("</") + QLatin1String(Name) +
                                    QStringLiteral(">");
}

QString Processors(TChoices& C, int Depth)
{
    QString processors = QStringLiteral("<Processors>");
    for (int i = C.Pick(4); i > 0; --i) {
        QString attributes = Attr("class", C.Of(kClasses)) + Attr("name", C.Of(kNames));
        const int mask = C.Pick(8);
        if (mask & 1)
            attributes += Attr("enabled", (mask & 2) ? "false" : "False");
        if (mask & 4)
            attributes += Attr("editor", (mask & 2) ? "TVornCoreEditor" : "TNope");
        // The processor's own element, or the Processor element itself.
        processors += C.Pick(3) == 0 ? Element(C, "Processor", attributes, Depth)
                                     : QStringLiteral("<Processor") + attributes + QStringLiteral(">") +
                                           Element(C, "c", QString(), Depth) + QStringLiteral("</Processor>");
    }
    return processors + QStringLiteral("</Processors>");
}

QStringList Generated(TChoices& C)
{
    QStringList parts{Element(C, "Core", QString(), 0)};
    for (int d = C.Pick(kMaxDictionaries + 1); d > 0; --d) {
        QString dictionary = QStringLiteral("<d%1>").arg(parts.size() - 1);
        for (int i = C.Pick(kMaxItems + 1); i > 0; --i)
            dictionary += Element(C, "i", Attr("id", C.Of(kIds)) + Attr("name", C.Of(kNames)), 1);
        parts.append(dictionary + QStringLiteral("</d%1>").arg(parts.size() - 1));
    }
    return parts;
}

// Registers a dictionary made of the element's children with the core, which owns it.
void AddDictionary(TVornCore& Core, const QString& Xml)
{
    std::unique_ptr<TXMLNode> document;
    try {
        document = TXMLNode::CreateDoc(Xml);
    } catch (const Exception&) {
        return;
    }
    if (!document || document->Name.isEmpty())
        return;
    auto dictionary = std::make_unique<TVornDictionary>(&Core);
    int items = 0;
    for (const auto& item : *document) {
        if (item->NodeType != ntNode || ++items > kMaxItems)
            continue;
        try {
            dictionary->AddItem(item->GetAttr(QStringLiteral("id")), TXMLNode::CreateDoc(item->Code()));
        } catch (const Exception&) {
        }
    }
    TVornDictionary* kept = dictionary.get();
    Core.ObjectList.Add(std::move(dictionary));
    try {
        Core.RegisterDictionary(document->Name, kept);
    } catch (const Exception&) {
    }
}

template <class F>
void Try(F Call)
{
    try {
        Call();
    } catch (const Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeServicesLibrary();
    InitializePipelineLibrary();
    ProcessorClasses().Add(TFuzzReader::StaticClass());
    ProcessorClasses().Add(TFuzzWriter::StaticClass());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    QStringList parts;
    if (mode & 1) {
        parts = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(0));
    } else {
        TChoices choices(data + 1, size - 1);
        parts = Generated(choices);
    }

    // The configuration outlives the core.
    std::unique_ptr<TXMLNode> config;
    try {
        config = TXMLNode::CreateDoc(parts.first());
    } catch (const Exception&) {
        return 0;
    }
    auto core = std::make_unique<TVornCore>(nullptr);
    core->LogLevel = 4;
    core->BreakOnException = !(mode & 2);
    qsizetype logged = 0;
    core->SetOnWriteLog([&logged](const QString& s) { logged += s.size(); });
    for (qsizetype i = 1; i < parts.size() && i <= kMaxDictionaries; ++i)
        AddDictionary(*core, parts[i]);

    try {
        core->Register(nullptr, config.get());
    } catch (const Exception&) {
        // Refused: what was built so far still runs and goes.
    }
    Try([&] { core->StartProcessing(); });
    Try([&] { core->Run(); });
    for (const char* source : {"in", "a"})
        Try([&] { core->ProcessCDR(QString::fromLatin1(source), QStringLiteral("cdr"), QStringLiteral("fuzz")); });
    Try([&] { core->EndProcessing(); });
    Try([&] { core->NotifyEndProcessing(); });
    Try([&] { core->Commit(); });

    // Dictionary changes reach the processors, which rebuild what depends on them.
    if (TVornDictionary* dictionary = core->GetDictionary(QStringLiteral("d0"), false, true)) {
        Try([&] { dictionary->AddItem(QStringLiteral("2"), TXMLNode::CreateDoc(QStringLiteral("<i name=\"new\"/>"))); });
        Try([&] { dictionary->DeleteItem(QStringLiteral("1")); });
        Try([&] { core->NotifyAfterDictionaryChanged(dictionary, QString(), caRefresh); });
    }
    Try([&] { core->Reload(); });
    Try([&] { core->StartProcessing(); });
    Try([&] { core->Run(); });
    Try([&] { core->EndProcessing(); });
    core.reset();
    return 0;
}
