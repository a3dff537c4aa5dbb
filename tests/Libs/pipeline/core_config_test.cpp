/*
 * Checks how a core builds its processors, fields and editors from XML, and how it reloads,
 * changes, runs and frees them. The tests mostly build a TTestPipeline from an XML string, reach
 * the root core through pipe.Core and a processor by name through pipe.P, and compare the objects,
 * field names, log lines or error texts that result. Hooks such as OnRegister and OnProcess let a
 * test step into registration or into a running record. The fixture makes its ScopedTestClasses
 * anew for each test, so registry changes belong inside a test body.
 */
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/editor.h"
#include "Libs/pipeline/vorn_class.h"
#include "platform/runtime/exception.h"
#include "platform/system/debug_output.h"

#include "Libs/pipeline/support/test_processors.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

class VornCoreConfig : public ::testing::Test
{
protected:
    ScopedTestClasses classes;
};

// Turns a thrown Exception into its text so that a test can compare it. A null QString means that
// nothing was thrown, so comparing with QString() asserts success; an exception of another type
// passes through to gtest.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Keeps the order of the core's list, so a comparison checks the order of registration as well as
// the names.
QStringList FieldNames(TVornCore& Core)
{
    QStringList names;
    for (int i = 0; i < Core.GetFields()->Count(); ++i)
        names.append(Core.GetFields()->GetField(i)->Name);
    return names;
}

TEST_F(VornCoreConfig, TheRegistriesHoldTheCoreAndItsEditor)
{
    // The class is found although the case differs. The two registries are separate: an editor's
    // name finds nothing among the processors.
    EXPECT_EQ(ProcessorClasses().ClassbyName(QStringLiteral("tvorncore")), TVornCore::StaticClass());
    EXPECT_EQ(EditorClasses().ClassbyName(QStringLiteral("TVornCoreEditor")), TVornCoreEditor::StaticClass());
    EXPECT_EQ(ProcessorClasses().ClassbyName(QStringLiteral("TVornCoreEditor")), nullptr);
    EXPECT_EQ(TVornCore(nullptr).Name(), QStringLiteral("Ядро"));
    EXPECT_TRUE(TTestSubProcessor::StaticClass()->InheritsFrom(TVornProcessor::StaticClass()));
    EXPECT_FALSE(TVornCore::StaticClass()->InheritsFrom(TTestProcessor::StaticClass()));
}

TEST_F(VornCoreConfig, FieldsAreNamedByPrefixAndPublicNameThroughNestedCores)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core prefix="x">
      <Fields><f name="date" publicname="calldate"/></Fields>
      <Processors>
        <Processor class="TTestProcessor" name="a"/>
        <Processor class="TVornCore" name="inner"><Core prefix="y"><Fields><f name="n" publicname="num"/></Fields>
          <Processors><Processor class="TTestProcessor" name="b"/></Processors></Core></Processor>
      </Processors></Core>)"));
    TVornCore& core = *pipe.Core;
    TTestProcessor& a = pipe.P("a");
    TTestProcessor& b = pipe.P("b");

    // A public name replaces the prefix: "date" becomes "calldate", not "xcalldate". "Amount" has
    // no mapping in the root and gets the prefix "x".
    TVornField* date = a.NewField(cfDate, QStringLiteral("date"), 0);
    TVornField* amount = a.NewField(cfString, QStringLiteral("Amount"), 5, QStringLiteral("first"));
    TVornField* innerDate = b.NewField(cfDate, QStringLiteral("date"), 0);
    EXPECT_EQ(date->Name, QStringLiteral("calldate"));
    EXPECT_EQ(amount->Name, QStringLiteral("xAmount"));
    EXPECT_EQ(a.N->Name, QStringLiteral("xn"));
    EXPECT_EQ(b.N->Name, QStringLiteral("xnum")); // mapped by the inner core, then prefixed by the root
    // The inner core has no mapping for "date" and makes it "ydate". The root's mapping for "date"
    // no longer fits that name, so the root only adds its own prefix: "xydate".
    EXPECT_EQ(innerDate->Name, QStringLiteral("xydate"));
    EXPECT_EQ(a.fReason, core.fReason); // "Reason" takes no prefix when registered
    EXPECT_EQ(b.fReason, core.fReason);
    EXPECT_EQ(core.fReason->Name, QStringLiteral("Reason"));

    // Found again by the same rules; the size grows, the description stays, a text field
    // asked for as an int becomes one.
    EXPECT_EQ(a.NewField(cfInt, QStringLiteral("amount"), 9, QStringLiteral("second")), amount);
    EXPECT_EQ(amount->Size, 9);
    EXPECT_EQ(amount->Description, QStringLiteral("first"));
    EXPECT_EQ(amount->DataType, cfInt);
    // Asking for a smaller size never shrinks the field: 5 grew to 9 above, and 3 leaves it at 9.
    EXPECT_EQ(a.NewField(cfInt, QStringLiteral("amount"), 3), amount);
    EXPECT_EQ(amount->Size, 9);
    EXPECT_EQ(core.FindField(QStringLiteral("date")), date);
    // FindField prefixes "reason" too, so it misses the field registered without prefix.
    EXPECT_EQ(core.FindField(QStringLiteral("Reason")), nullptr);
    EXPECT_EQ(core.GetFields()->FindField(QStringLiteral("reason")), core.fReason);

    // Registered twice, a field becomes cfInt64 when either asks for it.
    TVornField* total = core.RegisterField(std::make_unique<TVornField>(&a, cfInt, QStringLiteral("total"), 0));
    // RegisterField takes ownership and may answer with a field that is already there, so a caller
    // must go on with the returned pointer, not with the one it passed in. Here the second "total"
    // gives way to the first, which keeps its creator and only widens its type.
    EXPECT_EQ(core.RegisterField(std::make_unique<TVornField>(&b, cfInt64, QStringLiteral("total"), 0)), total);
    EXPECT_EQ(total->DataType, cfInt64);
    EXPECT_EQ(total->Creator, &a);

    // Fields stand in the order they were first registered. "xtotal" appears once although two
    // processors registered it, and "xAmount" keeps the spelling of its first request although
    // "amount" found it later.
    EXPECT_EQ(FieldNames(core), (QStringList{"Skip", "Reason", "xn", "xSkip", "xnum", "calldate", "xAmount", "xydate", "xtotal"}));
}

TEST_F(VornCoreConfig, ProcessorsComeFromTheirElements)
{
    // Only the exact text "false" disables a processor, so "False" leaves "a" enabled. Elements
    // not named Processor are passed over, while class names match in any case.
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a" enabled="False"/>
      <Other class="TTestProcessor" name="ignored"/>
      <Processor class="ttestsubprocessor" name="b" enabled="false" help="topic">text<cfg records="2"/></Processor>
      <Processor class="TTestProcessor" editor="TVornCoreEditor" name="c"/>
    </Processors></Core>)"));
    TVornCore& core = *pipe.Core;
    ASSERT_EQ(core.Processors.size(), 3u);
    EXPECT_TRUE(pipe.P("a").Enabled);
    EXPECT_FALSE(pipe.P("b").Enabled);
    EXPECT_EQ(pipe.P("b").ClassName(), QStringLiteral("TTestSubProcessor"));
    // The configuration is the first child element, with text before it skipped; a Processor
    // element without children serves as its own configuration, as for "a".
    EXPECT_EQ(pipe.P("b").Config->Name, QStringLiteral("cfg"));
    EXPECT_EQ(pipe.P("b").Records, 2);
    EXPECT_EQ(pipe.P("a").Config->Name, QStringLiteral("Processor"));
    EXPECT_EQ(pipe.P("a").Owner, &core);
    EXPECT_EQ(pipe.P("a").Parent, &core);
    EXPECT_EQ(core.FindProcessor(QStringLiteral("ignored")), nullptr);

    // Editors: the named one, else class + "Editor", else parent class + "Editor", else
    // the base editor.
    EXPECT_EQ(pipe.P("a").EditorClass, TVornEditor::StaticClass());
    EXPECT_EQ(pipe.P("c").EditorClass, TVornCoreEditor::StaticClass());
    // The editor is chosen when a processor is created, so this class has to be registered before
    // "d" and "e" are added. "a" got the base editor because it was created earlier.
    EditorClasses().Add(TTestProcessorEditor::StaticClass());
    // Index 1 turns a, b, c into a, d, b, c. Adding "e" at index 0 then gives e, a, d, b, c, which
    // is why "d" is expected at 2 below.
    TVornProcessor* d = core.AddProcessor(TXMLNode::CreateDoc(QStringLiteral("<Processor class=\"TTestProcessor\" name=\"d\"/>")), 1);
    TVornProcessor* e = core.AddProcessor(TXMLNode::CreateDoc(QStringLiteral("<Processor class=\"TTestSubProcessor\" name=\"e\"/>")), 0);
    EXPECT_EQ(d->EditorClass, TTestProcessorEditor::StaticClass());
    EXPECT_EQ(e->EditorClass, TTestProcessorEditor::StaticClass()); // through the parent class
    ASSERT_EQ(core.Processors.size(), 5u);
    EXPECT_EQ(core.Processors[0], e);
    EXPECT_EQ(core.Processors[2], d);
    // The elements went into the configuration, at the same index.
    TXMLNode* processors = pipe.Root()->Nodes().NodebyName(QStringLiteral("Processors"));
    EXPECT_EQ(processors->Nodes()[0]->GetAttr(QStringLiteral("name")), QStringLiteral("e"));
    EXPECT_EQ(processors->Nodes()[2]->GetAttr(QStringLiteral("name")), QStringLiteral("d"));
    EXPECT_EQ(processors->Nodes()[0]->Parent, processors);

    // A processor\"s Processor element keeps its state.
    pipe.P("a").Enabled = false;
    // The state is written to the Processor element. For "a" that is Config itself, for "b" it is
    // the parent of Config, since Config is the cfg element inside it.
    pipe.P("a").SaveConfiguration();
    pipe.P("b").Enabled = true;
    pipe.P("b").SaveConfiguration();
    EXPECT_EQ(pipe.P("a").Config->GetAttr(QStringLiteral("enabled")), QStringLiteral("false"));
    EXPECT_EQ(pipe.P("b").Config->Parent->GetAttr(QStringLiteral("enabled")), QStringLiteral("true"));
}

TEST_F(VornCoreConfig, BadConfigurationsGiveClearErrors)
{
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // A class missing at the top level is reported as it is, and a missing class attribute leaves
    // the name in the message empty, hence the two spaces. An error inside a nested core gets that
    // core's name in front. TVornCoreEditor fails because it is registered as an editor, not as a
    // processor.
    const Case cases[] = {
        {"<Core><Processors><Processor class=\"TNope\"/></Processors></Core>", "Класс TNope не зарегистрирован"},
        {"<Core><Processors><Processor name=\"x\"/></Processors></Core>", "Класс  не зарегистрирован"},
        {"<Core><Processors><Processor class=\"TVornCoreEditor\"/></Processors></Core>",
         "Класс TVornCoreEditor не зарегистрирован"},
        {"<Core><Processors><Processor class=\"TVornCore\" name=\"in\"><x><Processors><Processor class=\"TNope\"/>"
         "</Processors></x></Processor></Processors></Core>",
         "Ошибка при регистрации \"in\": Класс TNope не зарегистрирован"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(MessageOf([&] { TTestPipeline pipe(QString::fromUtf8(c.xml)); }), QString::fromUtf8(c.message));
    }
    // Odd but harmless shapes make a core.
    for (const char* xml : {"<Core/>", "<Core><Processors/></Core>", "<Core><Processors>text<x/></Processors></Core>",
                            "<Core><Processors><Processor class=\"TVornCore\"/></Processors></Core>"}) {
        SCOPED_TRACE(xml);
        TTestPipeline pipe(QString::fromUtf8(xml));
        // Without a source of records Next answers false, and Run must still return normally.
        EXPECT_FALSE(pipe.Core->Next());
        pipe.Core->Run();
    }
    // An element that holds the core's own configuration cannot move under it.
    TTestPipeline nested(QStringLiteral("<Root><Core/></Root>"));
    // Declared after the pipeline whose core it is given, so it is destroyed first, while that
    // core still lives.
    TVornCore inner(nested.Core.get());
    inner.Register(nested.Core.get(), nested.Root()->Nodes()[0]);
    // The element passed in is the one that inner was registered with. Moving it below its own
    // Processors node would make it its own ancestor, so the call is refused and the tree stays as
    // it was.
    EXPECT_EQ(MessageOf([&] { inner.AddProcessor(nested.Root()->Nodes()[0], -1); }),
              QStringLiteral("The Processor element holds the core's own configuration"));
    EXPECT_EQ(inner.Config->Parent, nested.Root());
    TVornCore core(nullptr);
    EXPECT_EQ(MessageOf([&] { core.RegisterProcessor(nullptr, nullptr, -1); }),
              QStringLiteral("Can't register null Processor"));
}

TEST_F(VornCoreConfig, ARegistrationErrorIsLoggedAndRaisedOnlyWhenBreaking)
{
    for (const bool breakOnException : {true, false}) {
        TTestPipeline pipe(QStringLiteral("<Core><Processors><Processor class=\"TTestProcessor\" name=\"a\"/></Processors></Core>"), 0);
        pipe.Core->BreakOnException = breakOnException;
        // Set after the pipeline was built, so the first registration succeeds and only Reload
        // meets the error.
        pipe.P("a").OnRegister = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("bad")); };
        const QString message = QStringLiteral("Ошибка при регистрации \"a\": bad");
        // The flag decides only whether the error reaches the caller. With false MessageOf returns
        // a null string, but the log line is the same in both rounds and is written once.
        EXPECT_EQ(MessageOf([&] { pipe.Core->Reload(); }), breakOnException ? message : QString());
        EXPECT_EQ(pipe.Log, QStringList{message});
    }
}

TEST_F(VornCoreConfig, DeepNestingBuildsAndRuns)
{
    // Starts from one source of two records and wraps it in a core 300 times. Under the root that
    // makes 300 nested cores, so recursion in parsing, building, running or freeing has to bear
    // this depth.
    QString xml = QStringLiteral("<Processor class=\"TTestProcessor\" name=\"r\"><c records=\"2\"/></Processor>");
    for (int i = 0; i < 300; ++i)
        xml = QStringLiteral("<Processor class=\"TVornCore\"><Core><Processors>%1</Processors></Core></Processor>").arg(xml);
    TTestPipeline pipe(QStringLiteral("<Core><Processors>%1</Processors></Core>").arg(xml));
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();
    // The two records are counted once at the root, not once for each level they pass.
    EXPECT_EQ(pipe.Core->Processed, 2);
    EXPECT_EQ(pipe.P("r").Delivered, 2);
}

TEST_F(VornCoreConfig, FindProcessorSearchesDepthFirst)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TVornCore" name="inner"><Core><Processors>
        <Processor class="TTestProcessor" name="w"/>
      </Processors></Core></Processor>
      <Processor class="TTestProcessor" name="w"/>
    </Processors></Core>)"));
    auto* inner = static_cast<TVornCore*>(pipe.Core->FindProcessor(QStringLiteral("inner")));
    ASSERT_NE(inner, nullptr);
    // Both processors are called "w". The nested one wins because its core stands before the other
    // "w" and is searched to the bottom before the search moves on. Names are exact, and a class
    // name is not taken for a name.
    EXPECT_EQ(pipe.Core->FindProcessor(QStringLiteral("w")), inner->Processors[0]);
    EXPECT_EQ(pipe.Core->FindProcessor(QStringLiteral("W")), nullptr);
    EXPECT_EQ(pipe.Core->FindProcessor(QStringLiteral("TTestProcessor")), nullptr);
}

TEST_F(VornCoreConfig, DeleteProcessorTakesItOutOfChainAndConfiguration)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a"><cfg/></Processor>
      <Processor class="TTestProcessor" name="b"/>
    </Processors></Core>)"));
    TVornCore& core = *pipe.Core;
    int freed = 0;
    TTestProcessor& a = pipe.P("a");
    a.Freed = &freed;
    TVornField* own = a.NewField(cfString, QStringLiteral("own"), 5);
    // The reference a dangles after this call, so the checks below use only the counter and the
    // field. The field outlives its processor: the core takes over as its creator.
    core.DeleteProcessor(&a);

    EXPECT_EQ(freed, 1);
    EXPECT_EQ(own->Creator, &core);
    ASSERT_EQ(core.Processors.size(), 1u);
    EXPECT_EQ(core.Processors[0]->Name(), QStringLiteral("b"));
    TXMLNode* processors = pipe.Root()->Nodes().NodebyName(QStringLiteral("Processors"));
    // The whole Processor element has gone, not just the cfg element that served as the
    // configuration.
    ASSERT_EQ(processors->Nodes().Count(), 1);
    EXPECT_EQ(processors->Nodes()[0]->GetAttr(QStringLiteral("name")), QStringLiteral("b"));
    EXPECT_FALSE(core.Next());
}

TEST_F(VornCoreConfig, AfterReloadEveryReasonAndSkipFieldIsLive)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="r"><cfg records="2"/></Processor>
      <Processor class="TVornCore" name="inner"><Core><Processors>
        <Processor class="TTestProcessor" name="w"/>
      </Processors></Core></Processor>
    </Processors></Core>)"));
    TVornCore& core = *pipe.Core;
    // Reloads only the inner core, whose processors share the Skip and Reason fields of the root.
    // Processors are fetched by name again afterwards instead of through pointers kept from
    // before.
    static_cast<TVornCore*>(core.FindProcessor(QStringLiteral("inner")))->Reload();

    TVornFieldList& fields = *core.GetFields();
    EXPECT_EQ(fields.FindField(QStringLiteral("Skip")), core.SkipField);
    for (const char* name : {"r", "w"})
        EXPECT_EQ(pipe.P(name).fReason, core.fReason) << name;
    EXPECT_EQ(fields.FindField(QStringLiteral("Reason")), core.fReason);

    // No core here has a prefix, so the name stays "Skip" on its way up to the root.
    TVornField* skip = pipe.NewStringField("w", QStringLiteral("Skip"), 10);
    // Marks each record as skipped and gives a reason. Both records use the same text, so Reasons
    // gets one entry that counts 2, and neither counts as an error.
    pipe.P("w").OnProcess = [&](TTestProcessor& p) {
        skip->Value = QStringLiteral("skip");
        p.fReason->Value = QStringLiteral("filtered");
        return true;
    };
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    EXPECT_EQ(pipe.Core->Processed, 2);
    EXPECT_EQ(pipe.Core->Errors, 0);
    ASSERT_EQ(pipe.Core->Reasons.Count(), 1);
    EXPECT_EQ(static_cast<TInt64Object*>(pipe.Core->Reasons.Objects(0))->Value, 2);
}

TEST_F(VornCoreConfig, SharedObjectsAreOwnedUntilGivenBack)
{
    TVornCore core(nullptr);
    auto first = std::make_unique<TInt64Object>(1);
    TInt64Object* raw = first.get();
    core.ShareObject(QStringLiteral("a"), std::move(first));
    // Names are exact: "A" is a second object beside "a". Only repeating "a" itself is refused,
    // and the first object stays in place.
    core.ShareObject(QStringLiteral("A"), std::make_unique<TInt64Object>(2));
    EXPECT_EQ(core.GetSharedObject(QStringLiteral("a")), raw);
    EXPECT_EQ(core.GetSharedObject(QStringLiteral("b")), nullptr);
    EXPECT_EQ(MessageOf([&] { core.ShareObject(QStringLiteral("a"), std::make_unique<TInt64Object>(3)); }),
              QStringLiteral("Object a alredy shared!"));

    // Ownership comes back to the caller. The object must also leave ObjectList, or the core would
    // free it a second time.
    std::unique_ptr<TObjectBase> back = core.RemoveSharedObject(QStringLiteral("a"));
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(core.ObjectList.IndexOf(raw), -1);
    EXPECT_EQ(core.GetSharedObject(QStringLiteral("a")), nullptr);
    EXPECT_EQ(MessageOf([&] { core.RemoveSharedObject(QStringLiteral("a")); }),
              QStringLiteral("Cannot remove object. Object a not found!"));
}

TEST_F(VornCoreConfig, AFailureWhileFreeingIsReportedAndFreeingGoesOn)
{
    int freed = 0;
    {
        TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
          <Processor class="TTestProcessor" name="a"/>
          <Processor class="TTestProcessor" name="b"/>
        </Processors></Core>)"),
                           0);
        pipe.P("a").FailFreeing = true;
        pipe.P("a").Freed = &freed;
        pipe.P("b").Freed = &freed;
        QStringList* log = &pipe.Log;
        // Frees the core while the pipeline still lives, so that its log can be read afterwards.
        // The failure of "a" is logged under the name of the core, and "b" is freed all the same.
        pipe.Core.reset();
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(*log, QStringList{"Ошибка при освобождении Ядро: cannot close"});
    }

    // Without an owner core the failure goes to the debugger output.
    ScopedDebugOutputCapture capture;
    freed = 0;
    {
        // The holder owns both processors through its ObjectList and frees them at the end of this
        // block. The capture is declared outside the block so that it is still listening then.
        TTestProcessor holder(nullptr);
        holder.SetName(QStringLiteral("holder"));
        auto failing = std::make_unique<TTestProcessor>(nullptr);
        failing->FailFreeing = true;
        failing->Freed = &freed;
        holder.ObjectList.Add(std::move(failing));
        auto plain = std::make_unique<TTestProcessor>(nullptr);
        plain->Freed = &freed;
        holder.ObjectList.Add(std::move(plain));
    }
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(capture.Lines(), QStringList{"Ошибка при освобождении holder: cannot close"});
}

TEST_F(VornCoreConfig, AProcessorWithoutCoreKeepsItsFields)
{
    TTestProcessor alone(nullptr);
    TVornField* field = alone.NewField(cfString, QStringLiteral("x"), 4, QStringLiteral("caption"));
    EXPECT_EQ(field->Creator, &alone);
    EXPECT_EQ(field->Description, QStringLiteral("caption"));
    // With no core to register the field in, the processor's own ObjectList holds it.
    EXPECT_EQ(alone.ObjectList.IndexOf(field), 0);
}

TEST_F(VornCoreConfig, ProcessCDRRunsTheRecordFromItsSource)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a"/>
      <Processor class="TVornCore" name="inner"><Core><Processors>
        <Processor class="TTestProcessor" name="b"/>
        <Processor class="TTestProcessor" name="in"/>
      </Processors></Core></Processor>
      <Processor class="TTestProcessor" name="out"/>
    </Processors></Core>)"));
    TVornCore& core = *pipe.Core;
    auto* inner = static_cast<TVornCore*>(core.FindProcessor(QStringLiteral("inner")));

    // There is no CDR field yet. The call fails before any processor runs, and Silent must not
    // stay set after the error.
    EXPECT_EQ(MessageOf([&] { core.ProcessCDR(QStringLiteral("in"), QStringLiteral("1;2"), QString()); }),
              QStringLiteral("Поле CDR не найдено"));
    EXPECT_FALSE(core.Silent);
    EXPECT_TRUE(pipe.Calls.isEmpty());

    TVornField* cdr = pipe.P("in").NewField(cfString, QStringLiteral("CDR"), 100);
    bool silentInside = false;
    QString seen;
    pipe.P("out").OnProcess = [&](TTestProcessor&) {
        silentInside = core.Silent;
        seen = cdr->Value;
        return true;
    };
    core.ProcessCDR(QStringLiteral("in"), QStringLiteral("1;2"), QString());
    // The record enters at "in", which is at index 1 of the inner core, and that core is at index
    // 1 of the root. "a" and "b" stand before these positions and are not called.
    EXPECT_EQ(inner->StartProcessor, 1);
    EXPECT_EQ(core.StartProcessor, 1);
    EXPECT_TRUE(silentInside);
    EXPECT_FALSE(core.Silent);
    EXPECT_EQ(seen, QStringLiteral("1;2"));
    // One ProcessCDR call reaches "in" twice and "out" once; the failed call before it added
    // nothing.
    EXPECT_EQ(pipe.Calls, (QStringList{"in:process", "in:process", "out:process"}));

    EXPECT_EQ(MessageOf([&] { core.ProcessCDR(QStringLiteral("nope"), QString(), QString()); }),
              QStringLiteral("Процессор nope не найден"));
}

TEST_F(VornCoreConfig, TheBaseCoreRefusesWhatHostsSupply)
{
    TVornCore core(nullptr);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { core.GetDatabase(); }, "Cannot get database from non-root core"},
        {[&] { core.XSU(QString(), QStringLiteral("select 1"), nullptr); }, "XSU is not supported by TVornCore base class"},
        {[&] { core.AddNode(nullptr, nullptr, QStringLiteral("n"), -1, nullptr, nullptr); },
         "Cannot create node in base Core class"},
        {[&] { core.DeleteNode(nullptr); }, "Cannot delete node in base Core class"},
        {[&] { core.CreateDBQuery(QString(), false); }, "No DB connection assigned to Core"},
    };
    for (const auto& [call, message] : cases)
        EXPECT_EQ(MessageOf(call), QString::fromUtf8(message));
    // These calls have a neutral answer in the base class and do not throw.
    EXPECT_EQ(core.ExternalRequest(QString(), QString(), QString()), QString());
    EXPECT_EQ(core.GetSchema(), nullptr);
    EXPECT_FALSE(core.OnRequestDictionary(QStringLiteral("tariffs")));
}

} // namespace

namespace {

TEST_F(VornCoreConfig, OperationsPassDownTheChain)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a"/>
      <Processor class="TVornCore" name="inner"><Core><Processors>
        <Processor class="TTestProcessor" name="b"><c records="1"/></Processor>
      </Processors></Core></Processor>
    </Processors></Core>)"),
                       1);
    TVornCore& core = *pipe.Core;

    // Next2 finds a source inside a nested core and starts the record there.
    EXPECT_TRUE(core.Next2(&pipe.P("b")));
    EXPECT_EQ(core.StartProcessor, 1);
    EXPECT_FALSE(core.Next2(&pipe.P("b")));
    EXPECT_FALSE(core.Next2(&pipe.P("a")));

    QStringList visited;
    // Visits the core's direct processors only, so "b" is not reached. An error in one visit is
    // logged with the processor's name, and the loop goes on to the next.
    core.ForEach([&](TVornProcessor* p) {
        visited.append(p->Name());
        if (p->Name() == QLatin1String("a"))
            throw Exception(QStringLiteral("oops"));
    });
    EXPECT_EQ(visited, (QStringList{"a", "inner"}));
    EXPECT_EQ(pipe.Log, QStringList{"a: oops"});

    core.LoadState(nullptr);
    EXPECT_TRUE(core.StateLoaded);
    struct TRefusing : TTestProcessor
    {
        using TTestProcessor::TTestProcessor;
        void Refresh() override { throw Exception(QStringLiteral("stale")); }
    };
    auto refusing = std::make_unique<TRefusing>(&core);
    refusing->SetName(QStringLiteral("z"));
    // The core gets a plain pointer while the test keeps ownership. The processor must therefore
    // be taken out again before refusing is destroyed, which happens before the pipeline is.
    core.RegisterProcessor(refusing.get(), nullptr, 0);
    EXPECT_EQ(core.Processors.front(), refusing.get());
    // Unlike ForEach, Refresh passes the error on to its caller, with the processor's name put in
    // front.
    EXPECT_EQ(MessageOf([&] { core.Refresh(); }), QStringLiteral("Ошибка при refresh z: stale"));
    core.DeleteProcessor(refusing.get()); // not the core's: taken out, not freed
    EXPECT_EQ(core.IndexOfProcessor(refusing.get()), -1);
    EXPECT_EQ(refusing->Config, nullptr);
}

} // namespace
