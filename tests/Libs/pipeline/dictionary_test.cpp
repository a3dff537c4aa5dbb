/*
 * Checks dictionaries held in memory and the way cores find them by name. A core looks among its
 * registered dictionaries, a nested core turns to its parent, and the root may ask nested cores to
 * make what is missing. A dictionary reports changes to the core it is registered with, its
 * Parent, and that tie is cut on both sides when either object is destroyed.
 */
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/dictionary.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/dictionary_database.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

std::unique_ptr<TXMLNode> Item(const QString& Name)
{
    auto item = std::make_unique<TXMLNode>(QStringLiteral("<item/>"));
    // Set as an attribute instead of being pasted into the XML text, so the name needs no
    // escaping.
    item->SetAttr(QStringLiteral("name"), Name);
    return item;
}

// A nested core that makes the dictionary "made" when asked, registering it with its
// parent.
class TMakingCore : public TVornCore
{
public:
    using TVornCore::TVornCore;

    // Gets the name without its bracketed part but in the caller's spelling, hence the comparison
    // without regard to case. Refused names are noted in Asked as well.
    bool OnRequestDictionary(const QString& dName) override
    {
        Asked.append(dName);
        if (dName.compare(QLatin1String("made"), Qt::CaseInsensitive) != 0)
            return false;
        auto dictionary = std::make_unique<TVornDictionary>(this);
        // The raw pointer is taken before the move, after which the unique_ptr is empty.
        Made = dictionary.get();
        // Ownership stays with this nested core, while the parent merely gets the pointer to find
        // it by. Owner and Parent of the new dictionary therefore differ.
        ObjectList.Add(std::move(dictionary));
        Parent->RegisterDictionary(dName, Made);
        return true;
    }

    QStringList Asked;
    TVornDictionary* Made = nullptr;
};

// A root core with a recorder and a nested core in its chain.
struct TCores
{
    // Each object is given to ObjectList, which owns it, and then registered by raw pointer to
    // join the chain. Recorder and Nested point into Root and are valid as long as Root is.
    TCores() : Root(std::make_unique<TVornCore>(nullptr))
    {
        auto recorder = std::make_unique<TDictionaryRecorder>(Root.get());
        Recorder = recorder.get();
        Root->ObjectList.Add(std::move(recorder));
        Root->RegisterProcessor(Recorder, nullptr, -1);
        auto nested = std::make_unique<TMakingCore>(Root.get());
        Nested = nested.get();
        Root->ObjectList.Add(std::move(nested));
        Root->RegisterProcessor(Nested, nullptr, -1);
    }

    std::unique_ptr<TVornCore> Root;
    TDictionaryRecorder* Recorder = nullptr;
    TMakingCore* Nested = nullptr;
};

TEST(VornCoreDictionaries, AreFoundByTheirLowerCaseNameWithoutTheBracketedPart)
{
    TCores cores;
    // Declared after cores and so destroyed before it, while the core it is registered with still
    // exists.
    TVornDictionary tariffs(cores.Root.get());
    cores.Root->RegisterDictionary(QStringLiteral("tariffs"), &tariffs);
    EXPECT_EQ(tariffs.Parent, cores.Root.get());

    // The first flag makes a missing dictionary an error; the second limits the search to
    // registered ones. Tariffs(2015) is cut at the bracket and lowered to tariffs before the
    // lookup.
    EXPECT_EQ(cores.Root->GetDictionary(QStringLiteral("Tariffs(2015)"), true, false), &tariffs);
    EXPECT_EQ(cores.Root->GetDictionary(QStringLiteral("TARIFFS"), true, true), &tariffs);
    // A nested core asks its parent.
    EXPECT_EQ(cores.Nested->GetDictionary(QStringLiteral("tariffs(x)"), true, true), &tariffs);

    // The same object again changes nothing; another under a taken name raises.
    cores.Root->RegisterDictionary(QStringLiteral("Tariffs"), &tariffs);
    TVornDictionary other(cores.Root.get());
    EXPECT_EQ(ErrorText([&] { cores.Root->RegisterDictionary(QStringLiteral("TARIFFS"), &other); }),
              QStringLiteral("Словарь TARIFFS уже зарегистрирован"));
    // A refused registration must not leave the dictionary tied to the core.
    EXPECT_EQ(other.Parent, nullptr);

    cores.Root->UnregisterDictionary(&tariffs);
    EXPECT_EQ(tariffs.Parent, nullptr);
    EXPECT_EQ(cores.Root->GetDictionary(QStringLiteral("tariffs"), false, false), nullptr);
}

TEST(VornCoreDictionaries, MissingOnesRaiseOnlyWhenTheyMustExist)
{
    TCores cores;
    EXPECT_EQ(cores.Root->GetDictionary(QStringLiteral("Foo"), false, false), nullptr);
    EXPECT_EQ(ErrorText([&] { cores.Root->GetDictionary(QStringLiteral("Foo"), true, false); }),
              QStringLiteral("Dictionary Foo not found "));
    // The message quotes the name just as the caller wrote it, with the bracketed part, though the
    // search went without it.
    EXPECT_EQ(ErrorText([&] { cores.Nested->GetDictionary(QStringLiteral("Foo(1)"), true, false); }),
              QStringLiteral("Dictionary Foo(1) not found "));
}

TEST(VornCoreDictionaries, NestedCoresMakeWhatIsAskedForUnlessOnlyRegisteredOnesCount)
{
    TCores cores;
    // With registered ones alone allowed, the nested core isn't even asked, so nothing is made as
    // a side effect of the lookup.
    EXPECT_EQ(cores.Root->GetDictionary(QStringLiteral("made"), false, true), nullptr);
    EXPECT_TRUE(cores.Nested->Asked.isEmpty());

    TVornDictionary* made = cores.Root->GetDictionary(QStringLiteral("Made(3)"), true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, cores.Nested->Made);
    // Asked once and by the name Made: the bracketed 3 is gone, the capital letter is kept.
    EXPECT_EQ(cores.Nested->Asked, QStringList{QStringLiteral("Made")});
    EXPECT_EQ(made->Owner, cores.Nested);
    EXPECT_EQ(made->Parent, cores.Root.get());
}

// Covers both orders of destruction. Whichever of the two goes first has to clear the other's
// reference to it.
TEST(VornCoreDictionaries, NoCoreKeepsADictionaryThatWentAndNoDictionaryACoreThatWent)
{
    TCores cores;
    {
        TVornDictionary shortLived(cores.Root.get());
        cores.Root->RegisterDictionary(QStringLiteral("a"), &shortLived);
        // Registered under two names, so both entries have to go when the block ends; dropping
        // just one would leave a dangling pointer in the core.
        cores.Root->RegisterDictionary(QStringLiteral("b"), &shortLived);
    }
    EXPECT_EQ(cores.Root->DictionaryList.Count(), 0);

    TVornDictionary longLived(cores.Root.get());
    {
        TVornCore other(nullptr);
        other.RegisterDictionary(QStringLiteral("x"), &longLived);
        EXPECT_EQ(longLived.Parent, &other);
    }
    EXPECT_EQ(longLived.Parent, nullptr);
    longLived.AddItem(QStringLiteral("1"), Item(QStringLiteral("one"))); // notifies no freed core
}

TEST(VornDictionary, ChangesAreCheckedAndReportedToTheCoreItIsRegisteredWith)
{
    TCores cores;
    TVornDictionary dictionary(cores.Root.get());
    dictionary.AddItem(QStringLiteral("1"), Item(QStringLiteral("one"))); // not registered: nobody told
    EXPECT_TRUE(cores.Recorder->Changes.isEmpty());

    cores.Root->RegisterDictionary(QStringLiteral("d"), &dictionary);
    // The result is the index in the dictionary: the item with id 1 holds index 0, so the second
    // gets 1.
    EXPECT_EQ(dictionary.AddItem(QStringLiteral("2"), Item(QStringLiteral("two"))), 1);
    EXPECT_EQ(ErrorText([&] { dictionary.AddItem(QStringLiteral("2"), Item(QStringLiteral("again"))); }),
              QStringLiteral("Код 2 уже есть в словаре"));
    EXPECT_EQ(dictionary.NamebyID(QStringLiteral("2")), QStringLiteral("two"));

    // UpdateItem keeps the stored item (changed in place) and frees any other.
    TXMLNode* stored = dictionary.FindItem(QStringLiteral("2"));
    stored->SetAttr(QStringLiteral("name"), QStringLiteral("deux"));
    // The dictionary already owns this node, so UpdateItem must not free it. The test goes on
    // using the pointer.
    dictionary.UpdateItem(QStringLiteral("2"), std::unique_ptr<TXMLNode>(stored));
    // Unlike the database lists, this dictionary neither takes over nor copies a foreign node. The
    // name stays deux, yet the call is still reported as an edit.
    dictionary.UpdateItem(QStringLiteral("2"), Item(QStringLiteral("ignored")));
    EXPECT_EQ(dictionary.FindItem(QStringLiteral("2")), stored);
    EXPECT_EQ(dictionary.NamebyID(QStringLiteral("2")), QStringLiteral("deux"));

    dictionary.DeleteItem(QStringLiteral("1"));
    EXPECT_EQ(ErrorText([&] { dictionary.DeleteItem(QStringLiteral("1")); }),
              QStringLiteral("ID 1 not found in dictionary"));
    // An unknown id gives an empty name here, whereas DeleteItem raises for it.
    EXPECT_EQ(dictionary.NamebyID(QStringLiteral("1")), QString());

    // The duplicate add and the second delete failed and left no entry, nor did the add made
    // before registration.
    EXPECT_EQ(cores.Recorder->Changes, (QStringList{"add:2", "edit:2", "edit:2", "delete:1"}));
    EXPECT_EQ(cores.Recorder->Last, &dictionary);
}

// The field names id and name are matched exactly. Anything else, even Name with a capital, falls
// back to the id and the name joined by a dot and a blank, as in 7. Seven.
TEST(VornDictionary, CaptionsFollowTheCaptionField)
{
    TVornDictionary dictionary(nullptr);
    dictionary.AddItem(QStringLiteral("7"), Item(QStringLiteral("Seven")));
    const struct
    {
        const char* Field;
        const char* Caption;
    } cases[] = {{"id", "7"}, {"name", "Seven"}, {"", "7. Seven"}, {"Name", "7. Seven"}};
    for (const auto& c : cases) {
        dictionary.CaptionField = QString::fromLatin1(c.Field);
        EXPECT_EQ(dictionary.GetCaption(0), QString::fromLatin1(c.Caption)) << c.Field;
    }
}

TEST(VornCoreDictionaries, RefreshDictionariesRefreshesEachRegisteredOneOnce)
{
    // Overrides Refresh with a counter, so the test sees how often the core calls it without any
    // real loading.
    struct TCounting : TVornDictionary
    {
        using TVornDictionary::TVornDictionary;
        void Refresh() override { ++Refreshed; }
        int Refreshed = 0;
    };
    TCores cores;
    TCounting a(cores.Root.get()), b(cores.Root.get());
    cores.Root->RegisterDictionary(QStringLiteral("a"), &a);
    // A second name for the same object. Going through the names alone would refresh a twice, but
    // the expected count is 1.
    cores.Root->RegisterDictionary(QStringLiteral("a2"), &a);
    cores.Root->RegisterDictionary(QStringLiteral("b"), &b);
    cores.Root->RefreshDictionaries();
    EXPECT_EQ(a.Refreshed, 1);
    EXPECT_EQ(b.Refreshed, 1);
}

} // namespace
