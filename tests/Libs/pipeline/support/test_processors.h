#pragma once

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/editor.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A processor whose steps the test decides. Made from a configuration it delivers as many
// records as its element's "records" attribute says, numbering them in the field "n";
// every call is written to Calls as "name:step" (to AllCalls, when set, by a processor
// without Calls of its own: one that a core made while records ran).
class TTestProcessor : public framework::TVornProcessor
{
public:
    using Hook = std::function<bool(TTestProcessor&)>;

    explicit TTestProcessor(framework::TVornCore* AOwner) : TVornProcessor(AOwner) {}
    ~TTestProcessor() override
    {
        if (Freed)
            ++*Freed;
    }

    static const framework::CVornClass* StaticClass()
    {
        static const framework::CVornClass c(QStringLiteral("TTestProcessor"), TVornProcessor::StaticClass(),
                                             framework::VornFactory<TTestProcessor>());
        return &c;
    }
    const framework::CVornClass* ClassType() const override { return StaticClass(); }

    void Register(framework::TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        N = NewField(framework::cfInt, QStringLiteral("n"), 0);
        Records = AConfig && !AConfig->GetAttr(QStringLiteral("records")).isEmpty()
                      ? AConfig->GetAttrI(QStringLiteral("records"))
                      : Records;
        if (OnRegister)
            OnRegister(*this);
    }
    void StartProcessing() override { Step(QStringLiteral("start"), OnStart); }
    bool Next() override
    {
        if (OnNext)
            return Step(QStringLiteral("next"), OnNext);
        Note(QStringLiteral("next"));
        if (Delivered >= Records)
            return false;
        N->AsInt = ++Delivered;
        return true;
    }
    bool Process() override { return Step(QStringLiteral("process"), OnProcess); }
    void EndProcessing() override { Step(QStringLiteral("end"), OnEnd); }
    void NotifyEndProcessing() override { Step(QStringLiteral("notify"), OnNotify); }
    void Commit() override { Step(QStringLiteral("commit"), OnCommit); }
    void BeforeDestruction() override
    {
        if (FailFreeing)
            throw Exception(QStringLiteral("cannot close"));
    }

    Hook OnRegister, OnStart, OnNext, OnProcess, OnEnd, OnNotify, OnCommit;
    QStringList* Calls = nullptr;
    inline static QStringList* AllCalls = nullptr;
    int* Freed = nullptr;
    bool FailFreeing = false;
    int Records = 0;
    int Delivered = 0;
    framework::TVornField* N = nullptr;

private:
    void Note(const QString& What)
    {
        if (QStringList* calls = Calls ? Calls : AllCalls)
            calls->append(Name() + u':' + What);
    }
    bool Step(const QString& What, const Hook& H)
    {
        Note(What);
        return H ? H(*this) : true;
    }
};

// A class derived from the test processor, for what is found through the parent class.
class TTestSubProcessor : public TTestProcessor
{
public:
    using TTestProcessor::TTestProcessor;

    static const framework::CVornClass* StaticClass()
    {
        static const framework::CVornClass c(QStringLiteral("TTestSubProcessor"), TTestProcessor::StaticClass(),
                                             framework::VornFactory<TTestSubProcessor>());
        return &c;
    }
    const framework::CVornClass* ClassType() const override { return StaticClass(); }
};

// An editor class for the test processor.
class TTestProcessorEditor : public framework::TVornEditor
{
public:
    using TVornEditor::TVornEditor;

    static const framework::CVornClass* StaticClass()
    {
        static const framework::CVornClass c(QStringLiteral("TTestProcessorEditor"), TVornEditor::StaticClass(),
                                             framework::VornFactory<TTestProcessorEditor>());
        return &c;
    }
    const framework::CVornClass* ClassType() const override { return StaticClass(); }
};

// Registers the test classes while it lives.
class ScopedTestClasses
{
public:
    ScopedTestClasses()
    {
        framework::ProcessorClasses().Add(TTestProcessor::StaticClass());
        framework::ProcessorClasses().Add(TTestSubProcessor::StaticClass());
    }
    ~ScopedTestClasses()
    {
        framework::ProcessorClasses().Remove(TTestProcessor::StaticClass());
        framework::ProcessorClasses().Remove(TTestSubProcessor::StaticClass());
        framework::EditorClasses().Remove(TTestProcessorEditor::StaticClass());
    }
};

// A root core over a configuration document that it keeps, with its log lines collected.
struct TTestPipeline
{
    // BeforeRegister prepares the core before it reads its configuration (registers the
    // dictionaries that the configuration names, for instance).
    explicit TTestPipeline(const QString& Xml, int LogLevel = 3,
                           const std::function<void(framework::TVornCore&)>& BeforeRegister = {})
        : Config(TXMLNode::CreateDoc(Xml)), Core(std::make_unique<framework::TVornCore>(nullptr))
    {
        Core->LogLevel = LogLevel;
        Core->SetOnWriteLog([this](const QString& s) { Log.append(s); });
        if (BeforeRegister)
            BeforeRegister(*Core);
        Core->Register(nullptr, Root());
        for (const char* name : {"a", "b", "c", "d", "r", "w", "in", "out"})
            if (auto* p = dynamic_cast<TTestProcessor*>(Core->FindProcessor(QString::fromLatin1(name))))
                p->Calls = &Calls;
    }

    // The core's element.
    TXMLNode* Root() const { return Config.get(); }
    TTestProcessor& P(const char* Name) const
    {
        auto* p = dynamic_cast<TTestProcessor*>(Core->FindProcessor(QString::fromLatin1(Name)));
        if (!p)
            throw Exception(QStringLiteral("no test processor ") + QString::fromLatin1(Name));
        return *p;
    }

    // A text field the processor makes whenever it registers, the core reloaded to make it.
    framework::TVornField* NewStringField(const char* Processor, const QString& Name, int Size)
    {
        auto field = std::make_shared<framework::TVornField*>(nullptr);
        P(Processor).OnRegister = [field, Name, Size](TTestProcessor& p) {
            *field = p.NewField(framework::cfString, Name, Size);
            return true;
        };
        Core->Reload();
        return *field;
    }

    std::unique_ptr<TXMLNode> Config;
    QStringList Log;
    QStringList Calls;
    std::unique_ptr<framework::TVornCore> Core;
};
