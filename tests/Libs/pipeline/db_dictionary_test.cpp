/*
 * Checks dictionaries whose items live in database tables. Each test loads a TXDBList for a class
 * id, works on it through the list and compares the outcome with the rows read back by SQL or with
 * the list after outside changes. Classes with a table of their own are read from it, while those
 * without one keep XML bodies in objects, fetched when an item is first used. Successful changes
 * reach db.Recorder as an action and an id.
 */
#include "Libs/pipeline/db_dictionary.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/dictionary_database.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

class XDBList : public ::testing::Test
{
protected:
    // The table name - leaves the choice to the list, which finds the table from its class. The
    // list works on the core inside db, so it must not outlive the fixture; as a local of the test
    // it doesn't.
    std::unique_ptr<TXDBList> Loaded(const QString& ClassID, const QString& Table = QStringLiteral("-"))
    {
        auto list = TXDBList::CreatebyClass(db.Core.get(), ClassID);
        list->Load(Table);
        return list;
    }
    // id=name/isactive of every item, in order.
    static QStringList Rows(TXDBList& List)
    {
        QStringList rows;
        for (int32_t i = 0; i < List.GetCount(); ++i)
            rows.append(List.Ids(i) + u'=' + List.Names(i) + u'/' + List.Items(i)->GetAttr(QStringLiteral("isactive")));
        return rows;
    }

    TDictionaryDatabase db;
};

// Class 12 is loaded twice, once with its table looked up and once with it named, and both must
// give the same rows. The customers hold quotes, an ampersand and angle brackets, which have to
// survive the way into XML attributes.
TEST_F(XDBList, ReadsEachKindOfTable)
{
    const struct
    {
        const char* ClassID;
        const char* Table;
        const char* ResolvedTable;
        QStringList Rows;
    } cases[] = {
        {"14", "-", "objects", {"3=Plan A/1", "4=Plan B/0"}},
        {"10", "-", "customers", {"1=Smith & Sons/1", "2=O'Neil \"Ltd\" <x>/0", "3=Petrov/1"}},
        {"11", "-", "tariffs", {"5=Basic/1", "6=Premium/0"}},                    // columns tari_...
        {"12", "-", "regions", {"7=North/1"}},                                    // columns region_...
        {"12", "regions", "regions", {"7=North/1"}},                              // named directly
    };
    for (const auto& c : cases) {
        std::unique_ptr<TXDBList> list = Loaded(QString::fromLatin1(c.ClassID), QString::fromLatin1(c.Table));
        EXPECT_EQ(list->TableName, QString::fromLatin1(c.ResolvedTable)) << c.ClassID;
        EXPECT_EQ(Rows(*list), c.Rows) << c.ClassID;
    }
    // Just the fact of an error is checked, not its wording. ErrorText gives the text (no error)
    // when nothing was raised.
    EXPECT_NE(ErrorText([&] { Loaded(QStringLiteral("1"), QStringLiteral("nosuchtable")); }),
              QStringLiteral("(no error)"));
}

TEST_F(XDBList, ObjectsOfAClassWithoutTableAreReadOnFirstAccess)
{
    std::unique_ptr<TXDBList> list = Loaded(QStringLiteral("13"));
    EXPECT_EQ(list->TableName, QStringLiteral("ObjectS"));
    ASSERT_EQ(list->GetCount(), 2);
    // Names come from the rows without reading the bodies.
    db.Exec(QStringLiteral("delete from objects where object_id=2"));
    EXPECT_EQ(list->Names(1), QStringLiteral("Doc two"));
    EXPECT_EQ(list->ValuebyKey(QStringLiteral("2")), QStringLiteral("Doc two"));

    TXMLNode* first = list->FindItem(QStringLiteral("1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, QStringLiteral("doc"));
    EXPECT_EQ(first->GetAttr(QStringLiteral("kind")), QStringLiteral("a"));
    EXPECT_EQ(first->GetAttr(QStringLiteral("name")), QStringLiteral("Doc one"));
    EXPECT_EQ(first->Count(), 1);
    // The same pointer shows that the body was kept after FindItem and not parsed again.
    EXPECT_EQ(list->Items(0), first); // read once

    EXPECT_EQ(ErrorText([&] { list->Items(1); }), QStringLiteral("Объект 2 не найден в таблице objects"));
}

// The id passed in, 999, is ignored: the generator's 101 is used for the list, the row and the
// notice alike.
TEST_F(XDBList, AddItemTakesTheGeneratorsIdAndTheUserAsAuthor)
{
    std::unique_ptr<TXDBList> list = Loaded(QStringLiteral("13"));
    auto item = std::make_unique<TXMLNode>(QStringLiteral("<doc name=\"New one\" kind=\"c\"/>"));
    // Taken before the move, so that the test can check that the list keeps this very node.
    TXMLNode* added = item.get();
    const int32_t at = list->AddItem(QStringLiteral("999"), std::move(item));

    EXPECT_EQ(list->Ids(at), QStringLiteral("101"));
    EXPECT_EQ(list->FindItem(QStringLiteral("101")), added);
    EXPECT_EQ(list->IndexOf(QStringLiteral("999")), -1);
    EXPECT_EQ(db.Value(QStringLiteral("select class_id || '|' || object_name || '|' || created_by from objects "
                                      "where object_id=101")),
              QStringLiteral("13|New one|u7"));
    // The stored XML is parsed and compared by attribute, so its exact layout doesn't matter.
    EXPECT_EQ(TXMLNode::CreateDoc(db.Value(QStringLiteral("select xml from objects where object_id=101")))
                  ->GetAttr(QStringLiteral("kind")),
              QStringLiteral("c"));
    EXPECT_EQ(db.Recorder->Changes, QStringList{QStringLiteral("add:101")});
    EXPECT_EQ(db.Recorder->Last, list.get());
}

// UpdateItem takes a unique_ptr that may hold nothing, a new node or the node the list already
// owns, and each case needs its own handling of ownership.
TEST_F(XDBList, UpdateItemWritesNameAndBodyAndRefusesABlankItem)
{
    std::unique_ptr<TXDBList> list = Loaded(QStringLiteral("13"));
    EXPECT_EQ(ErrorText([&] { list->UpdateItem(QStringLiteral("1"), nullptr); }),
              QStringLiteral("Warning: blank item in dictionary ObjectS"));

    // Another object takes the stored one's place.
    list->UpdateItem(QStringLiteral("1"), std::make_unique<TXMLNode>(QStringLiteral("<doc name=\"Renamed\" kind=\"z\"/>")));
    EXPECT_EQ(list->Names(0), QStringLiteral("Renamed"));
    EXPECT_EQ(db.Value(QStringLiteral("select object_name || '|' || updated_by from objects where object_id=1")),
              QStringLiteral("Renamed|u7"));

    // The stored item handed back in stays, changed in place.
    TXMLNode* stored = list->FindItem(QStringLiteral("2"));
    stored->SetAttr(QStringLiteral("kind"), QStringLiteral("y"));
    // For a moment two owners hold the same node. UpdateItem has to notice this and not free it,
    // or the list would be left with a dangling pointer.
    list->UpdateItem(QStringLiteral("2"), std::unique_ptr<TXMLNode>(stored));
    EXPECT_EQ(list->FindItem(QStringLiteral("2")), stored);
    EXPECT_EQ(TXMLNode::CreateDoc(db.Value(QStringLiteral("select xml from objects where object_id=2")))
                  ->GetAttr(QStringLiteral("kind")),
              QStringLiteral("y"));

    // A failure keeps the stored item too (a node that writes as nothing is blank).
    stored->NodeType = ntText;
    stored->Attributes().ClearNodes();
    stored->Nodes().ClearNodes();
    // The refusal comes as an exception, and the node must survive that path as well, since the
    // list still refers to it.
    EXPECT_EQ(ErrorText([&] { list->UpdateItem(QStringLiteral("2"), std::unique_ptr<TXMLNode>(stored)); }),
              QStringLiteral("Warning: blank item in dictionary ObjectS"));
    EXPECT_EQ(list->FindItem(QStringLiteral("2")), stored);

    // Of the four calls two were refused, and those leave no entry.
    EXPECT_EQ(db.Recorder->Changes, (QStringList{"edit:1", "edit:2"}));
}

TEST_F(XDBList, DeleteItemRemovesOnlyObjectsOfItsClass)
{
    std::unique_ptr<TXDBList> list = Loaded(QStringLiteral("13"));
    // An id that isn't in the list raises, and no delete is reported for it.
    EXPECT_EQ(ErrorText([&] { list->DeleteItem(QStringLiteral("99")); }), QStringLiteral("Элемент 99 не найден"));
    list->DeleteItem(QStringLiteral("1"));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from objects where object_id=1")), QStringLiteral("0"));
    EXPECT_EQ(db.Recorder->Changes, QStringList{QStringLiteral("delete:1")});
}

// The row is inserted by SQL, so the list can't know of it until Refresh. The notice carries no
// id, as it concerns the whole list.
TEST_F(XDBList, RefreshReadsTheTableAgain)
{
    std::unique_ptr<TXDBList> list = Loaded(QStringLiteral("11"));
    db.Exec(QStringLiteral("insert into tariffs values (8, 'Night', 1)"));
    list->Refresh();
    EXPECT_EQ(Rows(*list), (QStringList{"5=Basic/1", "6=Premium/0", "8=Night/1"}));
    EXPECT_EQ(db.Recorder->Changes, QStringList{QStringLiteral("refresh:")});
}

} // namespace
