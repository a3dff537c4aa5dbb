// The processor list: one instance per dictionary entry, all at once ("auto") or as keys
// come; rebuilt on refresh; asked for the dictionaries of its instances.
#include "Libs/pipeline/dictionary.h"
#include "Libs/pipeline/processor_list.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/test_processors.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The instance class of the lists below. Its calls go to Log as "ID:step"; it delivers
// as many records as its entry's "records" says and registers a dictionary of its own,
// "plan_<ID>" (its class's dictionary is "plan").
class TPlanProcessor : public TVornProcessor
{
public:
    explicit TPlanProcessor(TVornCore* AOwner) : TVornProcessor(AOwner) {}
    // Counts destroyed instances across all lists, which lets the tests tell a freed instance from
    // one merely dropped from a list.
    ~TPlanProcessor() override { ++Freed; }

    static const CVornClass* StaticClass()
    {
        // The static local gives the class one address for the whole run, so the fixture removes
        // the same object it added. The last argument, "plan", is the prefix under which a list
        // recognises requests for its instances' dictionaries.
        static const CVornClass c(QStringLiteral("TPlanProcessor"), TVornProcessor::StaticClass(),
                                  VornFactory<TPlanProcessor>(), {}, QStringLiteral("plan"));
        return &c;
    }
    const CVornClass* ClassType() const override { return StaticClass(); }

    void Register(TVornCore* AParent, TXMLNode* AConfig) override
    {
        TVornProcessor::Register(AParent, AConfig);
        N = NewField(cfInt, QStringLiteral("rate"), 0);
        // Without a "records" attribute this is 0, and the instance delivers nothing.
        Records = AConfig->GetAttr(QStringLiteral("records")).toInt();
        // Thrown before the dictionary is made and before the note, so the log has a "register"
        // line only for instances that got through.
        if (AConfig->GetAttr(QStringLiteral("broken")) == QLatin1String("1"))
            throw Exception(QStringLiteral("cannot register"));
        // Lets Register run again on the same instance, for example after its entry was edited,
        // without registering a second dictionary under the same name.
        if (!OwnDictionary) {
            auto dictionary = std::make_unique<TVornDictionary>(AParent);
            OwnDictionary = dictionary.get();
            // The instance owns its dictionary through ObjectList; OwnDictionary and the parent's
            // registration only refer to it. The raw pointer is taken before the move empties the
            // unique_ptr.
            ObjectList.Add(std::move(dictionary));
            AParent->RegisterDictionary(QStringLiteral("plan_") + QString::number(ID), OwnDictionary);
        }
        Note("register");
    }
    void StartProcessing() override { Note("start"); }
    bool Next() override
    {
        Note("next");
        if (Delivered >= Records)
            return false;
        // Delivered is never reset. With two records, "rate" becomes 1 and then 2, and each later
        // call returns false.
        N->AsInt = ++Delivered;
        return true;
    }
    bool Process() override
    {
        Note("process");
        return true;
    }
    void NotifyEndProcessing() override { Note("notify"); }

    inline static QStringList Log;
    inline static int Freed = 0;
    TVornField* N = nullptr;
    TVornDictionary* OwnDictionary = nullptr;
    int Records = 0;
    int Delivered = 0;

private:
    void Note(const char* What) { Log.append(QString::number(ID) + u':' + QLatin1String(What)); }
};

// A dictionary that stores an edited entry anew, as the stored dictionaries do.
class TReplacingDictionary : public TVornDictionary
{
public:
    using TVornDictionary::TVornDictionary;

    void UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item) override
    {
        TXMLDictionary::UpdateItem(id, std::move(Item));
        // The notice goes out after the new entry is stored, so a list that reacts to it finds the
        // new node under this id.
        Notify(Parent, id, caEdit);
    }
};

// Registers the dictionary "plans" (entries 3 "basic" and 7 "premium", delivering
// two records and one) with the core, which owns it.
void AddPlans(TVornCore& Core)
{
    auto plans = std::make_unique<TReplacingDictionary>(&Core);
    plans->AddItem(QStringLiteral("3"), TXMLNode::CreateDoc(QStringLiteral(R"(<item name="basic" records="2"/>)")));
    plans->AddItem(QStringLiteral("7"), TXMLNode::CreateDoc(QStringLiteral(R"(<item name="premium" records="1"/>)")));
    // The core registers a plain pointer, so get() has to come before the move in the next line,
    // which passes ownership to ObjectList.
    Core.RegisterDictionary(QStringLiteral("plans"), plans.get());
    Core.ObjectList.Add(std::move(plans));
}

class VornProcessorList : public ::testing::Test
{
protected:
    VornProcessorList()
    {
        // The class must be known by name before a pipeline is built, because a list looks up its
        // "itemclass" while it registers. The log and the counter are static and would otherwise
        // carry over from the previous test.
        ProcessorClasses().Add(TPlanProcessor::StaticClass());
        TPlanProcessor::Log.clear();
        TPlanProcessor::Freed = 0;
    }
    ~VornProcessorList() override { ProcessorClasses().Remove(TPlanProcessor::StaticClass()); }

    static TVornProcessorList& ListOf(TTestPipeline& Pipe)
    {
        // The pipeline must contain a processor list named "plans"; the result is dereferenced
        // without a check.
        return *dynamic_cast<TVornProcessorList*>(Pipe.Core->FindProcessor(QStringLiteral("plans")));
    }
    static TPlanProcessor* Instance(TVornProcessorList& List, int Index)
    {
        // Holds only for lists whose "itemclass" is TPlanProcessor, since static_cast does not
        // check the type.
        return static_cast<TPlanProcessor*>(List.List.GetObject(Index));
    }

    ScopedTestClasses classes;
};

TEST_F(VornProcessorList, AutoMakesAnInstancePerEntryAndTakesRecordsFromTheFirstThatDelivers)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TVornProcessorList" name="plans"><list keyfield="auto" itemclass="TPlanProcessor" dictionary="plans"/></Processor>
    </Processors></Core>)"),
                       3, AddPlans);
    TVornProcessorList& list = ListOf(pipe);
    ASSERT_EQ(list.List.Count(), 2);
    // With "auto" there is no key: the instances all exist from registration on, and none is
    // chosen by a field.
    EXPECT_EQ(list.KeyField, nullptr);
    EXPECT_EQ(list.Processors.size(), 2u);
    TPlanProcessor* basic = Instance(list, 0);
    TPlanProcessor* premium = Instance(list, 1);
    EXPECT_EQ(basic->Name(), u"basic");
    EXPECT_EQ(basic->ID, 3);
    EXPECT_EQ(premium->Name(), u"premium");
    EXPECT_EQ(basic->Owner, &list);
    // The list writes the entry's id into the configuration as "object_id", which is where ID 3
    // can be read back.
    EXPECT_EQ(basic->Config->GetAttr(QStringLiteral("object_id")), u"3");
    EXPECT_EQ(premium->Config->GetAttr(QStringLiteral("object_id")), u"7");
    // The instances' fields are the root's.
    EXPECT_EQ(basic->N, pipe.Core->FindField(QStringLiteral("rate")));
    EXPECT_EQ(list.GetFields(), pipe.Core->GetFields());

    // Drops the "register" lines, so that only the run itself is compared.
    TPlanProcessor::Log.clear();
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();
    pipe.Core->NotifyEndProcessing();
    EXPECT_EQ(pipe.Core->Processed, 3);
    EXPECT_EQ(pipe.Core->Errors, 0);
    // Each record starts again at the first instance. Instance 3 delivers twice and processes its
    // own records; on the third round it has none left and 7 delivers. On the fourth round both
    // return false and the run ends. That gives the 2 + 1 = 3 processed records above.
    EXPECT_EQ(TPlanProcessor::Log, QStringList({"3:start", "7:start", "3:next", "3:process", "3:next", "3:process",
                                                "3:next", "7:next", "7:process", "3:next", "7:next", "3:notify",
                                                "7:notify"}));

    // Destroying the core destroys the list, and with it both instances.
    pipe.Core.reset();
    EXPECT_EQ(TPlanProcessor::Freed, 2);
}

// Keyed: the root reads keys from a list; "in" writes each into the field "plan".
struct TKeyedPipeline : TTestPipeline
{
    explicit TKeyedPipeline(const QString& ListAttributes = QString())
        : TTestPipeline(QStringLiteral(R"(<Core><Processors>
            <Processor class="TTestProcessor" name="in"/>
            <Processor class="TVornProcessorList" name="plans"><list keyfield="plan" itemclass="TPlanProcessor" dictionary="plans" %1/></Processor>
          </Processors></Core>)")
                            .arg(ListAttributes),
                        3, [](TVornCore& Core) {
                            // The dictionaries must be registered before the configuration is
                            // read, because the list looks its dictionary up by name while it
                            // registers.
                            AddPlans(Core);
                            // "plan" is there already, as text: the list makes it an int.
                            Core.RegisterField(std::make_unique<TVornField>(&Core, cfString, QStringLiteral("plan"), 5));
                        })
    {
        // Takes one key per record from the front of Keys; an empty list ends the run. Keys can
        // therefore be filled after the pipeline is built, as long as that happens before Run.
        P("in").OnNext = [this](TTestProcessor&) {
            if (Keys.isEmpty())
                return false;
            Core->FindField(QStringLiteral("plan"))->AsInt = Keys.takeFirst();
            return true;
        };
        Core->SetOnTrace([this](const QString& s) { Traces.append(s.trimmed()); });
    }

    QList<int> Keys;
    QStringList Traces;
};

TEST_F(VornProcessorList, KeyedMakesAnInstanceOnceForEachKeyItsDictionaryHoldsAndPassesOtherRecords)
{
    TKeyedPipeline pipe;
    TVornProcessorList& list = ListOf(pipe);
    ASSERT_NE(list.KeyField, nullptr);
    EXPECT_EQ(list.KeyField, pipe.Core->FindField(QStringLiteral("plan")));
    EXPECT_EQ(list.KeyField->DataType, cfInt);
    // Registration makes no instance here; each waits for the first record with its key.
    EXPECT_EQ(list.List.Count(), 0);

    pipe.Core->SetTracing(true);
    // Covers each path once: 0 is an empty key, the first 3 makes an instance, 9 is not in the
    // dictionary, the second 3 reuses the instance, and 7 makes another while 3 is kept.
    pipe.Keys = {0, 3, 9, 3, 7};
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();

    // Every record went through: key 0 and the unknown key 9 pass untouched.
    EXPECT_EQ(pipe.Core->Processed, 5);
    EXPECT_EQ(pipe.Core->Errors, 0);
    // An instance is registered and started just before its first record, after the core has
    // already started. There is no "next" line, because the records come from "in" and the
    // instance only processes them.
    EXPECT_EQ(TPlanProcessor::Log, QStringList({"3:register", "3:start", "3:process", "3:process", "7:register",
                                                "7:start", "7:process"}));
    EXPECT_TRUE(pipe.Traces.contains(u"Пустой ключ, поиск не производится"_qs));
    EXPECT_TRUE(pipe.Traces.contains(u"Значение ID 9 не найдено в списке"_qs));
    EXPECT_TRUE(pipe.Traces.contains(u"Выбран 3 plans"_qs));

    ASSERT_EQ(list.List.Count(), 2);
    EXPECT_EQ(Instance(list, 0)->ID, 3);
    EXPECT_EQ(Instance(list, 0)->Name(), u"plans"); // named like the list
    // The id is written into the dictionary's own entry, not into a copy of it.
    EXPECT_EQ(list.Dictionary->FindItem(QStringLiteral("7"))->GetAttr(QStringLiteral("object_id")), u"7");

    pipe.Core.reset();
    EXPECT_EQ(TPlanProcessor::Freed, 2);
}

TEST_F(VornProcessorList, ObjectIdSelectsAnInstanceAtRegistration)
{
    TKeyedPipeline pipe(QStringLiteral(R"(object_id="7")"));
    TVornProcessorList& list = ListOf(pipe);
    ASSERT_EQ(list.List.Count(), 1);
    // The list is left as if a record with key 7 had come: the instance is made, started and
    // current before any processing begins.
    EXPECT_EQ(list.KeyValue, 7);
    EXPECT_EQ(list.Processor, Instance(list, 0));
    EXPECT_EQ(TPlanProcessor::Log, QStringList({"7:register", "7:start"}));
}

TEST_F(VornProcessorList, RefreshAndARefreshOfItsDictionaryRebuildTheInstances)
{
    TKeyedPipeline keyed;
    TVornProcessorList& list = ListOf(keyed);
    list.Select(3);
    list.Select(7);
    ASSERT_EQ(list.List.Count(), 2);
    // For a keyed list, refreshing means forgetting: the instances are freed and made again only
    // when their keys return. The current key and instance must be reset too, or they would refer
    // to a freed object.
    list.Refresh();
    EXPECT_EQ(list.List.Count(), 0);
    EXPECT_TRUE(list.Processors.empty());
    EXPECT_EQ(list.KeyValue, 0);
    EXPECT_EQ(list.Processor, nullptr);
    EXPECT_EQ(TPlanProcessor::Freed, 2);
    // The fields the instances made outlive them and name the list as their creator.
    EXPECT_EQ(keyed.Core->FindField(QStringLiteral("rate"))->Creator, &list);

    TTestPipeline automatic(QStringLiteral(R"(<Core><Processors>
      <Processor class="TVornProcessorList" name="plans"><list keyfield="auto" itemclass="TPlanProcessor" dictionary="plans"/></Processor>
    </Processors></Core>)"),
                            3, AddPlans);
    TVornProcessorList& all = ListOf(automatic);
    TVornDictionary* plans = all.Dictionary;
    // The entry is in the dictionary from here on, but the list takes no notice of it until the
    // dictionary's own refresh below.
    plans->AddItem(QStringLiteral("5"), TXMLNode::CreateDoc(QStringLiteral(R"(<item name="extra"/>)")));
    EXPECT_EQ(all.List.Count(), 2); // an entry added is not a refresh
    all.Refresh();
    EXPECT_EQ(all.List.Count(), 2); // nor is Refresh without a key field

    // Another dictionary's refresh changes nothing; its own makes every instance anew.
    TVornDictionary other(automatic.Core.get());
    automatic.Core->NotifyAfterDictionaryChanged(&other, QString(), caRefresh);
    EXPECT_EQ(all.List.Count(), 2);
    // The count still includes the two instances freed by the keyed list above.
    TPlanProcessor::Freed = 0;
    automatic.Core->NotifyAfterDictionaryChanged(plans, QString(), caRefresh);
    // The two old instances are freed and three are made, one per entry now in the dictionary.
    EXPECT_EQ(TPlanProcessor::Freed, 2);
    ASSERT_EQ(all.List.Count(), 3);
    // The new entry 5 comes between 3 and 7, not at the end, so an instance's position can change
    // in a rebuild.
    EXPECT_EQ(Instance(all, 1)->Name(), u"extra");
}

TEST_F(VornProcessorList, AnEditedEntryConfiguresItsInstanceAndADeletedOneTakesItAway)
{
    TKeyedPipeline pipe;
    TVornProcessorList& list = ListOf(pipe);
    list.Select(3);
    list.Select(7);
    TVornDictionary* plans = list.Dictionary;

    plans->UpdateItem(QStringLiteral("3"), TXMLNode::CreateDoc(QStringLiteral(R"(<item name="gold"/>)")));
    TXMLNode* stored = plans->FindItem(QStringLiteral("3"));
    // The instance stays and is pointed at the new node. Storing the edit replaced the old node,
    // so keeping the old Config pointer would leave it dangling.
    EXPECT_EQ(Instance(list, 0)->Config, stored);
    EXPECT_EQ(stored->GetAttr(QStringLiteral("object_id")), u"3");

    plans->DeleteItem(QStringLiteral("7"));
    // Only instance 7 was freed, which also shows that the edit above did not rebuild instance 3.
    EXPECT_EQ(TPlanProcessor::Freed, 1);
    ASSERT_EQ(list.List.Count(), 1);
    EXPECT_EQ(list.Processor, nullptr); // 7 was the current one
    EXPECT_EQ(list.KeyValue, 0);
    // List and Processors are two views of the same instances, and a deletion has to take the
    // instance out of both.
    EXPECT_EQ(list.Processors, std::vector<TVornProcessor*>{Instance(list, 0)});
}

TEST_F(VornProcessorList, AnInstanceThatCannotRegisterIsNotKept)
{
    TKeyedPipeline pipe;
    TVornProcessorList& list = ListOf(pipe);
    // Makes Register throw once the list tries to build an instance from this entry.
    list.Dictionary->FindItem(QStringLiteral("7"))->SetAttr(QStringLiteral("broken"), QStringLiteral("1"));
    EXPECT_EQ(ErrorText([&] { list.Select(7); }), u"Ошибка при регистрации \"plans\": cannot register"_qs);
    EXPECT_EQ(list.List.Count(), 0);
    // The instance was created before its registration failed, so the list has to destroy it
    // instead of leaving it half configured.
    EXPECT_EQ(TPlanProcessor::Freed, 1);

    // Logged instead of raised, the record finds no instance and passes.
    list.BreakOnException = false;
    // The same failure with BreakOnException off: Select returns normally, no instance is current,
    // and the message goes to the log.
    list.Select(7);
    EXPECT_EQ(list.List.Count(), 0);
    EXPECT_EQ(list.Processor, nullptr);
    EXPECT_TRUE(pipe.Log.contains(u"Ошибка при регистрации \"plans\": cannot register"_qs));
}

TEST_F(VornProcessorList, AnswersForTheDictionariesOfItsInstancesAndKeepsItsCurrentInstance)
{
    TKeyedPipeline pipe;
    TVornProcessorList& list = ListOf(pipe);
    list.Select(3);
    // Remembered because answering the request below has to select another instance for a moment,
    // and the record in hand must not notice.
    TVornProcessor* current = list.Processor;

    // Through the root: the list makes instance 7, which registers its dictionary.
    TVornDictionary* found = pipe.Core->GetDictionary(QStringLiteral("plan_7"), true, false);
    // The name splits into the class's dictionary "plan" and the id 7. Nothing had asked for key 7
    // yet, so the list makes that instance in order to answer.
    ASSERT_EQ(list.List.Count(), 2); // the instance made stays
    EXPECT_EQ(found, Instance(list, 1)->OwnDictionary);
    EXPECT_EQ(list.KeyValue, 3);
    EXPECT_EQ(list.Processor, current);
    EXPECT_TRUE(list.OnRequestDictionary(QStringLiteral("plan_3"))); // exists already

    // Not the class's dictionary, an id the dictionary lacks, no number after "_".
    for (const char* name : {"Plan_7", "plan_9", "plan_", "plan_x", "plan7", "other_3"})
        EXPECT_FALSE(list.OnRequestDictionary(QString::fromLatin1(name))) << name;
    // A refused name makes no instance and leaves the selection alone. "Plan_7" fails on its
    // capital letter alone, since instance 7 exists by now.
    EXPECT_EQ(list.List.Count(), 2);
    EXPECT_EQ(list.KeyValue, 3);
    EXPECT_EQ(list.Processor, current);
    // With the second argument false, a name that nobody can supply gives null.
    EXPECT_EQ(pipe.Core->GetDictionary(QStringLiteral("plan_x"), false, false), nullptr);
    EXPECT_EQ(list.GetDictionary(QStringLiteral("plans"), true, false), list.Dictionary);
}

TEST_F(VornProcessorList, RefusesAConfigurationWithoutKeyFieldClassOrDictionary)
{
    // Each row spoils one attribute and keeps the other two valid, so the message can come only
    // from that one. A key field of blanks counts as missing.
    struct Case
    {
        const char* attributes;
        const char* message;
    } cases[] = {
        {R"(keyfield="  " itemclass="TPlanProcessor" dictionary="plans")",
         "No keyfield found in ProcessorList configuration node"},
        {R"(keyfield="plan" itemclass="TNoSuchClass" dictionary="plans")", "Class TNoSuchClass not found"},
        {R"(keyfield="plan" itemclass="TPlanProcessor" dictionary="nothing")", "Dictionary nothing not found "},
    };
    for (const Case& c : cases) {
        const QString xml = QStringLiteral(R"(<Core><Processors><Processor class="TVornProcessorList" name="plans">
          <list %1/></Processor></Processors></Core>)")
                                .arg(QString::fromLatin1(c.attributes));
        // Registration runs inside the pipeline's constructor, so the error has to be caught
        // around the construction itself.
        EXPECT_EQ(ErrorText([&] { TTestPipeline pipe(xml, 3, AddPlans); }),
                  u"Ошибка при регистрации \"plans\": "_qs + QString::fromLatin1(c.message));
    }
}

// Registers with the core a dictionary that it owns, of entries "id=xml".
void AddDictionary(TVornCore& Core, const QString& Name, const QStringList& Entries)
{
    auto dictionary = std::make_unique<TVornDictionary>(&Core);
    // The entry is cut at its first "=" only: "1=<item name=..." gives the id "1", and the rest
    // keeps the "=" signs of its attributes.
    for (const QString& entry : Entries)
        dictionary->AddItem(entry.section(u'=', 0, 0), TXMLNode::CreateDoc(entry.section(u'=', 1)));
    Core.RegisterDictionary(Name, dictionary.get());
    Core.ObjectList.Add(std::move(dictionary));
}

// Entries that are processor lists over the dictionaries "loop", "ping", "pong" (entry 1
// of "ping" and entry 2 of "pong" make a loop through both), "half" (entry 1 fine, entry
// 2 a loop) and "both" (its one entry is a keyed list over "both" itself, but of plans).
void AddLoopingDictionaries(TVornCore& Core)
{
    const auto list = [](const char* Name, const char* ItemClass, const char* Dictionary) {
        // One entry serves two purposes: it is an item of a dictionary and, at the same time, the
        // whole configuration of a processor list.
        return QStringLiteral(R"(<item name="%1" keyfield="auto" itemclass="%2" dictionary="%3" records="1"/>)")
            .arg(QLatin1String(Name), QLatin1String(ItemClass), QLatin1String(Dictionary));
    };
    // Needed by entry 1 of "half", whose list makes its instances from "plans".
    AddPlans(Core);
    AddDictionary(Core, QStringLiteral("loop"), {u"1="_qs + list("again", "TVornProcessorList", "loop")});
    AddDictionary(Core, QStringLiteral("ping"), {u"1="_qs + list("to pong", "TVornProcessorList", "pong")});
    AddDictionary(Core, QStringLiteral("pong"), {u"2="_qs + list("to ping", "TVornProcessorList", "ping")});
    AddDictionary(Core, QStringLiteral("half"), {u"1="_qs + list("fine", "TPlanProcessor", "plans"),
                                                 u"2="_qs + list("again", "TVornProcessorList", "half")});
    AddDictionary(Core, QStringLiteral("both"),
                  {uR"(1=<item name="both" keyfield="k" itemclass="TPlanProcessor" dictionary="both"/>)"_qs});
}

TEST_F(VornProcessorList, AListThatContainsItselfIsRefusedAndLeavesNothingBehind)
{
    // The messages show the path, one "Ошибка при регистрации" per level. For "ping": outer makes
    // "to pong" from entry 1, that makes "to ping" from entry 2 of "pong", and "to ping" would
    // need entry 1 of "ping" again, which is still being registered. In the keyed case the
    // instance is named like its list, so "outer" appears twice.
    struct Case
    {
        const char* list;
        const char* message;
    } cases[] = {
        {R"(keyfield="auto" itemclass="TVornProcessorList" dictionary="loop")",
         R"(Ошибка при регистрации "outer": Ошибка при регистрации "again": )"
         R"(The processor list again contains itself through entry 1 of the dictionary loop)"},
        {R"(keyfield="k" itemclass="TVornProcessorList" dictionary="loop" object_id="1")",
         R"(Ошибка при регистрации "outer": Ошибка при регистрации "outer": )"
         R"(The processor list outer contains itself through entry 1 of the dictionary loop)"},
        {R"(keyfield="auto" itemclass="TVornProcessorList" dictionary="ping")",
         R"(Ошибка при регистрации "outer": Ошибка при регистрации "to pong": Ошибка при регистрации "to ping": )"
         R"(The processor list to pong contains itself through entry 1 of the dictionary ping)"},
        {R"(keyfield="auto" itemclass="TVornProcessorList" dictionary="half")",
         R"(Ошибка при регистрации "outer": Ошибка при регистрации "again": )"
         R"(The processor list again contains itself through entry 2 of the dictionary half)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The configuration outlives the core.
        const std::unique_ptr<TXMLNode> config = TXMLNode::CreateDoc(
            QStringLiteral(R"(<Billing><Processors><Processor class="TTestProcessor" name="r"><c records="2"/></Processor>
              <Processor class="TVornProcessorList" name="outer"><list %1/></Processor></Processors></Billing>)")
                .arg(QLatin1String(c.list)));
        // Built empty and configured in a separate step, so the pipeline survives the failed
        // Register and can be inspected afterwards.
        TTestPipeline pipe(QStringLiteral("<Core/>"), 3, AddLoopingDictionaries);
        EXPECT_EQ(ErrorText([&] { pipe.Core->Register(nullptr, config.get()); }), QString::fromUtf8(c.message));

        // The list is not in the chain and holds no instance, not even of an entry that
        // registered before the loop was found; the reader before it runs as usual.
        ASSERT_EQ(pipe.Core->Processors.size(), 1u);
        TVornProcessorList* outer = nullptr;
        // The core still owns the refused list although it is not in the chain, so it is looked
        // for among the owned objects.
        for (int i = 0; i < pipe.Core->ObjectList.Count(); ++i)
            if (auto* list = dynamic_cast<TVornProcessorList*>(pipe.Core->ObjectList.Items(i)))
                outer = list;
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->List.Count(), 0);
        EXPECT_TRUE(outer->Processors.empty());
        // As many instances were freed as had registered. Both numbers run on from case to case,
        // and they agree only if no case leaves an instance alive.
        EXPECT_EQ(TPlanProcessor::Freed, TPlanProcessor::Log.filter(u":register"_qs).size());
        pipe.Core->StartProcessing();
        pipe.Core->Run();
        pipe.Core->EndProcessing();
        // Both come from the reader "r", whose configuration says two records.
        EXPECT_EQ(pipe.Core->Processed, 2);
    }

    // An entry that configures a list may configure an instance of another class inside
    // it: that is no loop.
    TPlanProcessor::Log.clear();
    // Entry 1 of "both" is used twice: outer makes an inner list from it, and the inner list makes
    // a plan from it. The "object_id" that outer writes into the entry is also the inner list's,
    // so the plan is made at registration.
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors><Processor class="TVornProcessorList" name="outer">
      <list keyfield="k" itemclass="TVornProcessorList" dictionary="both" object_id="1"/></Processor></Processors></Core>)"),
                       3, AddLoopingDictionaries);
    // The entry repeats but the class differs, so a loop check that looked at the entry alone
    // would wrongly refuse this.
    EXPECT_EQ(TPlanProcessor::Log.filter(u":register"_qs), QStringList{"1:register"});
}

} // namespace
