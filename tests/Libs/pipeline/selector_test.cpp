// The selector: a table from keys to processors made as keys come, local fields that
// stand for public ones, and the selector without a key as a plain core.
#include "Libs/pipeline/processor_list.h"
#include "Libs/pipeline/selector.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/test_processors.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Writes 42 into its field "amount" and "seen" into "note", as a processor does that
// knows only the selector's local names.
class TAmountWriter : public TTestProcessor
{
public:
    using TTestProcessor::TTestProcessor;

    // The class object is a function-local static, so each call returns the same address.
    // Registration, removal and ClassType() all refer to that one object, and kRoute finds it by
    // the name given here.
    static const CVornClass* StaticClass()
    {
        static const CVornClass c(QStringLiteral("TAmountWriter"), TTestProcessor::StaticClass(),
                                  VornFactory<TAmountWriter>());
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TTestProcessor::Register(AParent, AConfig);
        // NewField is asked for the selector's local name, so Amount ends up pointing at the
        // public field route_amount. The capital in "Note" below still reaches the field
        // configured as "note": names match without regard to case.
        Amount = NewField(cfInt, QStringLiteral("amount"), 0);
        Note = NewField(cfString, QStringLiteral("Note"), 0);
    }
    bool Process() override
    {
        TTestProcessor::Process();
        Amount->AsInt = 42;
        Note->Value = QStringLiteral("seen");
        return true;
    }

    // Both pointers refer to fields held elsewhere and last until a reload frees those fields;
    // Register must then run again to fetch the new ones.
    TVornField* Amount = nullptr;
    TVornField* Note = nullptr;
};

// The rows cover the edge cases: key 1 appears twice, " writer " carries spaces, "ghost" names no
// processor, and "broken" names one whose class is not registered. "amount" has a separate public
// name, while "note" is public under its own.
const char* const kRoute = R"(<Core><Processors>
  <Processor class="TTestProcessor" name="in"/>
  <Processor class="TVornSelector" name="route" KeyField="kind">
    <Fields>
      <f name="amount" type="cfInt" size="10" publicname="route_amount"/>
      <f name="note" type="cfString" size="20"/>
    </Fields>
    <Table>
      <row kind="1">first</row><row kind="2"> writer </row><row kind="3">ghost</row><row kind="1">second</row>
      <row kind="4">broken</row>
    </Table>
    <Processors>
      <Processor class="TTestProcessor" name="first"><cfg records="0"/></Processor>
      <Processor class="TAmountWriter" name="writer"/>
      <Processor class="TTestProcessor" name="second"/>
      <Processor class="TNoSuchClass" name="broken"/>
    </Processors>
  </Processor>
</Processors></Core>)";

// The pipeline above; "in" delivers one record per key, written into "kind".
class VornSelector : public ::testing::Test
{
protected:
    VornSelector()
    {
        ProcessorClasses().Add(TAmountWriter::StaticClass());
        // AllCalls is a static pointer shared by the test processors, so calls of processors made
        // in the middle of a run land in Made too.
        TTestProcessor::AllCalls = &Made;
    }
    ~VornSelector() override
    {
        // Made dies with the fixture while the static pointer outlives it, so the pointer is reset
        // here.
        TTestProcessor::AllCalls = nullptr;
        ProcessorClasses().Remove(TAmountWriter::StaticClass());
    }

    std::unique_ptr<TTestPipeline> Route()
    {
        auto pipe = std::make_unique<TTestPipeline>(QString::fromUtf8(kRoute));
        TTestPipeline* p = pipe.get();
        // The handler captures the raw pointer because the unique_ptr is moved out on return; the
        // pipeline's address stays the same. Keys is read through the fixture, so a test can
        // refill it after the pipeline is built. An empty list ends the run.
        p->P("in").OnNext = [this, p](TTestProcessor&) {
            if (Keys.isEmpty())
                return false;
            // The field is looked up for each record, since a pointer kept from before a reload
            // would refer to a freed field.
            p->Core->FindField(QStringLiteral("kind"))->AsInt = Keys.takeFirst();
            return true;
        };
        return pipe;
    }
    static TVornSelector& SelectorOf(TTestPipeline& Pipe)
    {
        // The cast result is dereferenced unchecked, so the pipeline must contain a selector named
        // "route".
        return *dynamic_cast<TVornSelector*>(Pipe.Core->FindProcessor(QStringLiteral("route")));
    }

    ScopedTestClasses classes;
    // The calls of the processors that the selector makes.
    QStringList Made;
    QList<int> Keys;
};

TEST_F(VornSelector, IsRegisteredWithTheListAtStart)
{
    // The lower-case spelling shows that class lookup ignores case.
    EXPECT_EQ(ProcessorClasses().ClassbyName(QStringLiteral("tvornselector")), TVornSelector::StaticClass());
    EXPECT_EQ(ProcessorClasses().ClassbyName(QStringLiteral("TVornProcessorList")), TVornProcessorList::StaticClass());
    EXPECT_EQ(TVornSelector(nullptr).Name(), u"Селектор");
    EXPECT_EQ(TVornProcessorList(nullptr).Name(), u"TVornProcessorList");
}

TEST_F(VornSelector, RunsTheProcessorOfTheKeysRowMadeOnceAndStopsRecordsWithoutOne)
{
    auto pipe = Route();
    TVornSelector& route = SelectorOf(*pipe);
    ASSERT_NE(route.KeyField, nullptr);
    EXPECT_EQ(route.KeyField, pipe->Core->FindField(QStringLiteral("kind")));
    // Five rows hold the keys 1, 2, 3, 1 and 4, which leaves four entries. No processor exists
    // yet, because the nested configurations are used when a key first needs them.
    EXPECT_EQ(route.List.Count(), 4); // the first row of key 1 holds
    EXPECT_TRUE(route.Processors.empty());

    // 1 makes "first"; 0 selects nothing, although "first" ran just before; 5 has no
    // row; 2 makes "writer" (its name trimmed); 1 again takes the "first" made; 3 names
    // a processor found nowhere.
    Keys = {1, 0, 5, 2, 1, 3};
    pipe->Core->StartProcessing();
    pipe->Core->Run();
    pipe->Core->EndProcessing();

    // A processor is started when it is made, in the middle of the run, so the second record with
    // key 1 adds a process call but no start. Ending goes in reverse: "writer", made last, ends
    // first.
    EXPECT_EQ(Made, QStringList({"first:start", "first:process", "writer:start", "writer:process", "first:process",
                                 "writer:end", "first:end"}));
    // Keys 1, 2 and 1 succeed in the selector; 0, 5 and 3 are stopped. The core counts all six as
    // processed and three of them as errors, with the reason filed under the selector's name.
    EXPECT_EQ(route.Processed, 3);
    EXPECT_EQ(pipe->Core->Processed, 6);
    EXPECT_EQ(pipe->Core->Errors, 3);
    TObjectBase* count = nullptr;
    ASSERT_TRUE(pipe->Core->Reasons.FindObject(QStringLiteral("route"), count));
    EXPECT_EQ(static_cast<TInt64Object*>(count)->Value, 3);
    ASSERT_EQ(route.Processors.size(), 2u);
    EXPECT_EQ(route.Processors[0]->Name(), u"first");
    // The owner of a made processor is the core, although the selector's own ObjectList holds it.
    EXPECT_EQ(route.Processors[0]->Owner, pipe->Core.get());
    EXPECT_EQ(route.ObjectList.Count(), 2);
}

TEST_F(VornSelector, LocalFieldsStandForPublicFieldsAlsoForProcessorsMadeLater)
{
    auto pipe = Route();
    TVornCore& core = *pipe->Core;
    TVornSelector& route = SelectorOf(*pipe);
    TVornField* amount = core.FindField(QStringLiteral("route_amount"));
    TVornField* note = core.FindField(QStringLiteral("note"));
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(note, nullptr);
    // The local name stays inside the selector: the core knows this field as route_amount.
    EXPECT_EQ(core.FindField(QStringLiteral("amount")), nullptr);
    EXPECT_EQ(amount->DataType, cfInt);
    EXPECT_EQ(amount->Size, 10);
    EXPECT_EQ(note->DataType, cfString);
    EXPECT_EQ(note->Size, 20);
    // A local name that is already linked returns the public field, even though the one offered
    // differs in type and letter case.
    EXPECT_EQ(route.RegisterField(std::make_unique<TVornField>(nullptr, cfString, QStringLiteral("AMOUNT"), 0)), amount);
    EXPECT_EQ(route.FindField(QStringLiteral("amount")), amount);

    // Records pass (and clear the selector's fields) before the writer is made.
    const auto record = [&](int Key) {
        // Drives one record by hand instead of through Run, so the fields can be inspected between
        // records.
        Keys = {Key};
        EXPECT_TRUE(core.Next());
        return core.Process();
    };
    core.StartProcessing();
    EXPECT_TRUE(record(1));
    EXPECT_TRUE(record(2));
    auto* writer = dynamic_cast<TAmountWriter*>(core.FindProcessor(QStringLiteral("writer")));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->Amount, amount);
    EXPECT_EQ(writer->Note, note);
    EXPECT_EQ(amount->AsInt, 42);
    EXPECT_EQ(note->Value, u"seen");

    // A reload frees every field: the links and the writer follow the new ones.
    core.Reload();
    // From here the earlier amount and note pointers dangle, so the field must be looked up again.
    TVornField* newAmount = core.FindField(QStringLiteral("route_amount"));
    ASSERT_NE(newAmount, nullptr);
    EXPECT_EQ(route.FindField(QStringLiteral("amount")), newAmount);
    EXPECT_EQ(writer->Amount, newAmount);
    EXPECT_EQ(route.KeyField, core.FindField(QStringLiteral("kind")));
    // The writer made before the reload handles this record without a new StartProcessing.
    EXPECT_TRUE(record(2));
    EXPECT_EQ(newAmount->AsInt, 42);
    core.EndProcessing();
}

TEST_F(VornSelector, TakesAChainProcessorOfTheRowsNameFirstAndLogsItsErrorsWhenAskedTo)
{
    auto pipe = Route();
    TVornSelector& route = SelectorOf(*pipe);
    TVornProcessor* added = route.AddProcessor(
        TXMLNode::CreateDoc(QStringLiteral(R"(<Processor class="TTestProcessor" name="first"/>)")), -1);
    auto& first = dynamic_cast<TTestProcessor&>(*added);
    first.OnProcess = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("boom")); };
    // With the flag off, an exception from a processor is logged and counted, and the run goes on
    // to the next record.
    route.BreakOnException = false;

    Keys = {1, 1};
    pipe->Core->StartProcessing();
    pipe->Core->Run();
    // The chain already has a "first", so the nested configuration of that name is not used. It
    // starts once, and its throw on the first record does not keep the second from reaching it.
    EXPECT_EQ(Made, QStringList({"first:start", "first:process", "first:process"}));
    EXPECT_EQ(route.Processors, std::vector<TVornProcessor*>{added}); // none made
    EXPECT_EQ(pipe->Log.count(u"first. boom"_qs), 2);
    EXPECT_EQ(pipe->Core->Errors, 2);

    // With the flag on, the same exception leaves Run, wrapped in a message naming the selector.
    route.BreakOnException = true;
    Keys = {1};
    EXPECT_EQ(ErrorText([&] { pipe->Core->Run(); }), u"Ошибка при обработке \"route\": first. boom"_qs);
}

TEST_F(VornSelector, RefusesAFieldTypeAndARowWhoseProcessorClassIsUnknown)
{
    auto pipe = Route();
    Keys = {4};
    pipe->Core->StartProcessing();
    // The unknown class does no harm while the pipeline is built; it fails when key 4 first needs
    // it, and nothing is left in ObjectList.
    EXPECT_EQ(ErrorText([&] { pipe->Core->Run(); }),
              u"Ошибка при обработке \"route\": Класс TNoSuchClass не зарегистрирован"_qs);
    EXPECT_EQ(SelectorOf(*pipe).ObjectList.Count(), 0);

    QString xml = QString::fromUtf8(kRoute);
    // Just "amount" has type cfInt, so one field changes. A bad type is refused at registration,
    // hence the error comes from the constructor.
    xml.replace(QStringLiteral("type=\"cfInt\""), QStringLiteral("type=\"cfNope\""));
    EXPECT_EQ(ErrorText([&] { TTestPipeline bad(xml); }), u"Ошибка при регистрации \"route\": Неверный тип поля cfNope"_qs);
}

TEST_F(VornSelector, WithoutAKeyRunsTheRecordThroughTheProcessorThatDeliveredIt)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TVornSelector" name="plain"><Processors>
        <Processor class="TTestProcessor" name="r" records="2"/>
        <Processor class="TTestProcessor" name="w"/>
      </Processors></Processor>
    </Processors></Core>)"));
    auto& plain = dynamic_cast<TVornSelector&>(*pipe.Core->FindProcessor(QStringLiteral("plain")));
    EXPECT_EQ(plain.KeyField, nullptr);
    // Without a key field the nested processors are loaded at registration, not on demand.
    ASSERT_EQ(plain.Processors.size(), 2u);

    pipe.Core->StartProcessing();
    pipe.Core->Run();
    // Records are requested from the last processor back: "w" has none and is not asked again,
    // then "r" delivers two. Each goes through "r" alone, and its third, empty answer ends the
    // run.
    EXPECT_EQ(pipe.Calls, QStringList({"r:start", "w:start", "w:next", "r:next", "r:process", "r:next", "r:process",
                                       "r:next"}));
    EXPECT_EQ(pipe.Core->Processed, 2);
    EXPECT_EQ(pipe.Core->Errors, 0);

    // Registered again (a reload), the chain is kept rather than loaded twice.
    pipe.Core->Reload();
    EXPECT_EQ(plain.Processors.size(), 2u);
}

TEST_F(VornSelector, AtTheRootKeepsTheRecordItRuns)
{
    auto config = TXMLNode::CreateDoc(QStringLiteral(R"(<Processor class="TVornSelector"><Processors>
        <Processor class="TTestProcessor" name="r" records="1"/>
      </Processors></Processor>)"));
    // With no parent the selector acts as its own core, so the test calls Next and Process on it
    // directly.
    TVornSelector root(nullptr);
    root.Register(nullptr, config.get());
    auto& r = dynamic_cast<TTestProcessor&>(*root.FindProcessor(QStringLiteral("r")));
    int seen = 0;
    r.OnProcess = [&seen](TTestProcessor& p) {
        seen = p.N->AsInt;
        return true;
    };
    root.StartProcessing();
    ASSERT_TRUE(root.Next());
    EXPECT_TRUE(root.Process());
    // seen starts at 0, so 1 shows both that the handler ran and that the value set during Next
    // was still there in Process.
    EXPECT_EQ(seen, 1);
}

} // namespace
