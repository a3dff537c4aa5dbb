/*
 * Checks TXMLList, a dictionary read either from an XML document or through a query stored in the
 * objects table, against a test database. The fixture makes a list by object id, registers it with
 * the database's core and loads it. The tests then change the list and compare it with the stored
 * row and with the changes that the recorder noted. Objects 50 and 54 hold documents, with numeric
 * and mixed ids; 51 to 53 hold queries. The last test needs no database, as it checks only how a
 * parameter is put into query text.
 */
#include "Libs/pipeline/xml_list.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/dictionary_database.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Google Test makes a new fixture, and so a new db, for each test. The expectations count on that:
// one test deletes id 9 from object 50 that another expects to find.
class XMLList : public ::testing::Test
{
protected:
    // The list of the object, registered with the core, loaded.
    std::unique_ptr<TXMLList> Loaded(const QString& ObjectID, const QString& Param = QString())
    {
        auto list = TXMLList::CreatebyObject(db.Core.get(), ObjectID);
        // Set before Load, so the first read already uses the parameter. Going through SetParam
        // would note a "refresh:" that the parameter test does not count.
        list->fParam = Param;
        // The core gets a bare pointer while the caller owns the list. A list local to a test goes
        // away before the fixture's db does.
        db.Core->RegisterDictionary(QStringLiteral("list") + ObjectID, list.get());
        list->Load();
        return list;
    }
    // One "id=name" string per item in list order, so a single comparison covers ids, names and
    // sorting.
    static QStringList Entries(TXMLList& List)
    {
        QStringList entries;
        for (int32_t i = 0; i < List.GetCount(); ++i)
            entries.append(List.Ids(i) + u'=' + List.Names(i));
        return entries;
    }
    // Parses what the table holds now, past any loaded list, to show what was really saved.
    std::unique_ptr<TXMLNode> Stored(const QString& ObjectID)
    {
        return TXMLNode::CreateDoc(db.Value(QStringLiteral("select xml from objects where object_id=") + ObjectID));
    }

    TDictionaryDatabase db;
};

TEST_F(XMLList, OrdersNumericIdsAsNumbersAndAddsAfterTheLargest)
{
    std::unique_ptr<TXMLList> list = Loaded(QStringLiteral("50"));
    EXPECT_FALSE(list->SQLMode);
    // As text the order would be 1, 10, 9.
    EXPECT_EQ(Entries(*list), (QStringList{"1=pcs", "9=kg", "10=box"}));
    EXPECT_EQ(list->MaxID, 10);
    EXPECT_EQ(list->CaptionField, QStringLiteral("name"));
    EXPECT_EQ(list->GetCaption(1), QStringLiteral("kg"));
    EXPECT_EQ(list->NamebyID(QStringLiteral("10")), QStringLiteral("box"));
    EXPECT_EQ(list->NamebyID(QStringLiteral("ten")), QString()); // no number: simply absent

    // Id 1 is already taken. The list ignores it and gives MaxID + 1, 10 + 1 = 11, which sorts
    // last, at index 3.
    const int32_t at = list->AddItem(QStringLiteral("1"), std::make_unique<TXMLNode>(QStringLiteral("<item name=\"t\"/>")));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(list->Ids(at), QStringLiteral("11"));
    EXPECT_EQ(list->Items(at)->GetAttr(QStringLiteral("id")), QStringLiteral("11"));
    EXPECT_EQ(list->NamebyID(QStringLiteral("1")), QStringLiteral("pcs")); // the given id is not used
    EXPECT_EQ(db.Recorder->Changes, QStringList{QStringLiteral("add:11")});

    // The saved document: the root keeps its attributes, the items their order.
    std::unique_ptr<TXMLNode> saved = Stored(QStringLiteral("50"));
    EXPECT_EQ(saved->Name, QStringLiteral("dictionary"));
    EXPECT_EQ(saved->GetAttr(QStringLiteral("captionfield")), QStringLiteral("name"));
    QStringList ids;
    for (const auto& item : *saved->NodesIfAny())
        ids.append(item->GetAttr(QStringLiteral("id")));
    EXPECT_EQ(ids, (QStringList{"1", "9", "10", "11"}));
    // A save also fills updated_by; the SQL mode test uses this the other way round and expects it
    // to stay null.
    EXPECT_EQ(db.Value(QStringLiteral("select updated_by from objects where object_id=50")), QStringLiteral("u7"));

    // Loaded again, the new item is there under the same id.
    list->Refresh();
    EXPECT_EQ(list->NamebyID(QStringLiteral("11")), QStringLiteral("t"));
    EXPECT_EQ(list->GetCaption(3), QStringLiteral("t"));
}

TEST_F(XMLList, FallsBackToTextOrderWhenAnIdIsNoNumber)
{
    std::unique_ptr<TXMLList> list = Loaded(QStringLiteral("54"));
    // The single id "b" puts the whole list in text order, where "10" comes before "9". MaxID
    // still comes from the numeric ids.
    EXPECT_EQ(Entries(*list), (QStringList{"10=Ten", "9=Nine", "b=Bee"}));
    EXPECT_EQ(list->MaxID, 10);
    // The caption joins id and name here, while object 50, whose caption field is "name", shows
    // the name alone.
    EXPECT_EQ(list->GetCaption(2), QStringLiteral("b. Bee"));
    EXPECT_EQ(list->AddItem(QString(), std::make_unique<TXMLNode>(QStringLiteral("<item name=\"x\"/>"))), 1); // 10, 11, 9, b
    EXPECT_EQ(list->NamebyID(QStringLiteral("11")), QStringLiteral("x"));
}

TEST_F(XMLList, DeleteAndUpdateSaveTheDocument)
{
    std::unique_ptr<TXMLList> list = Loaded(QStringLiteral("50"));
    EXPECT_EQ(ErrorText([&] { list->DeleteItem(QStringLiteral("2")); }), QStringLiteral("Элемент 2 не найден"));
    list->DeleteItem(QStringLiteral("9"));
    list->UpdateItem(QStringLiteral("10"), std::make_unique<TXMLNode>(QStringLiteral("<item id=\"10\" name=\"crate\"/>")));
    // FindItem returns a node that the list still owns, and the same pointer is then handed back
    // in a unique_ptr. UpdateItem has to notice this and keep the node, not free it as the
    // replaced one.
    TXMLNode* stored = list->FindItem(QStringLiteral("1"));
    stored->SetAttr(QStringLiteral("name"), QStringLiteral("piece"));
    list->UpdateItem(QStringLiteral("1"), std::unique_ptr<TXMLNode>(stored));
    EXPECT_EQ(list->FindItem(QStringLiteral("1")), stored);

    // A second list reads the row afresh, so it sees only what the first one saved.
    auto reread = TXMLList::CreatebyObject(db.Core.get(), QStringLiteral("50"));
    reread->Load();
    EXPECT_EQ(Entries(*reread), (QStringList{"1=piece", "10=crate"}));
    EXPECT_EQ(db.Recorder->Changes, (QStringList{"delete:9", "edit:10", "edit:1"}));
}

TEST_F(XMLList, ADocumentThatDoesNotParseLeavesTheListEmpty)
{
    std::unique_ptr<TXMLList> list = Loaded(QStringLiteral("50"));
    // The item is closed by the wrong tag, so parsing fails. The three items loaded earlier must
    // go too, or the list would show stale data.
    db.Exec(QStringLiteral("update objects set xml='<dictionary><item id=\"1\"></x></dictionary>' where object_id=50"));
    EXPECT_NE(ErrorText([&] { list->Load(); }), QStringLiteral("(no error)"));
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(XMLList, SQLModeReadsTheStoredQueryAndRefusesChanges)
{
    std::unique_ptr<TXMLList> list = Loaded(QStringLiteral("53"));
    EXPECT_TRUE(list->SQLMode);
    // Names holding markup characters come back as they are.
    EXPECT_EQ(Entries(*list), (QStringList{"1=Smith & Sons", "2=O'Neil \"Ltd\" <x>", "3=Petrov"}));
    EXPECT_EQ(list->Items(0)->Name, QStringLiteral("i"));
    EXPECT_EQ(list->GetCaption(1), QStringLiteral("2"));

    EXPECT_EQ(ErrorText([&] { list->AddItem(QStringLiteral("4"), std::make_unique<TXMLNode>(QStringLiteral("<i/>"))); }),
              QStringLiteral("Добавление элементов в SQL словарь заблокировано"));
    // In SQL mode deleting and updating do nothing and raise nothing, even for the unknown id 99;
    // only adding raises.
    list->DeleteItem(QStringLiteral("1"));
    list->DeleteItem(QStringLiteral("99"));
    // Even though the update is ignored, the list's own node handed back must survive, as the
    // pointer comparison below checks.
    TXMLNode* stored = list->FindItem(QStringLiteral("2"));
    list->UpdateItem(QStringLiteral("2"), std::unique_ptr<TXMLNode>(stored));
    list->UpdateItem(QStringLiteral("3"), std::make_unique<TXMLNode>(QStringLiteral("<i id=\"3\" name=\"x\"/>")));
    EXPECT_EQ(Entries(*list), (QStringList{"1=Smith & Sons", "2=O'Neil \"Ltd\" <x>", "3=Petrov"}));
    EXPECT_EQ(list->FindItem(QStringLiteral("2")), stored);
    EXPECT_TRUE(db.Recorder->Changes.isEmpty());
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from objects where object_id=53 and updated_by is null")),
              QStringLiteral("1"));
}

TEST_F(XMLList, TheParameterGoesIntoTheStoredQueryOnlyAsAValue)
{
    // Quoted in the query: its quotes are doubled, so it stays one literal.
    std::unique_ptr<TXMLList> byName = Loaded(QStringLiteral("51"), QStringLiteral("P"));
    EXPECT_EQ(Entries(*byName), QStringList{QStringLiteral("3=Petrov")});
    byName->SetParam(QStringLiteral("O'N"));
    EXPECT_EQ(Entries(*byName), QStringList{QStringLiteral("2=O'Neil \"Ltd\" <x>")});
    // With its quotes left single this text would close the literal and add a condition that is
    // true for every row. Doubled, it is one odd name that matches nobody.
    byName->SetParam(QStringLiteral("x' or ''='"));
    EXPECT_EQ(byName->GetCount(), 0);
    EXPECT_EQ(db.Recorder->Changes, (QStringList{"refresh:", "refresh:"}));
    byName->SetParam(QStringLiteral("x' or ''='")); // unchanged: not read again
    EXPECT_EQ(db.Recorder->Changes.size(), 2);

    // Bare in the query: it must be a number, checked before anything runs.
    std::unique_ptr<TXMLList> above = Loaded(QStringLiteral("52"), QStringLiteral("1"));
    EXPECT_EQ(Entries(*above), (QStringList{"2=O'Neil \"Ltd\" <x>", "3=Petrov"}));
    EXPECT_EQ(ErrorText([&] { above->SetParam(QStringLiteral("0 or 1=1")); }),
              QStringLiteral("Параметр запроса словаря не является числом: 0 or 1=1"));
    // A refused parameter empties the list; the rows read for the earlier parameter 1 do not stay.
    EXPECT_EQ(above->GetCount(), 0);
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from customers")), QStringLiteral("3"));
}

TEST(DictionaryQueryText, PutsTheParameterInAsAValue)
{
    // Inside a literal the parameter's quotes are doubled; outside one it must be a number, such
    // as -12.5. A doubled quote, as in 'it''s', does not end the literal, and a quote within a
    // comment does not open one, so the %s after it still counts as bare. When one query uses the
    // parameter both ways, the stricter rule decides: "x" raises.
    const struct
    {
        const char* Query;
        const char* Param;
        const char* Text; // null: raises
    } cases[] = {
        {"select a from t where n='%s'", "O'Neil", "select a from t where n='O''Neil'"},
        {"select a from t where n like '%s%%'", "a'b", "select a from t where n like 'a''b%'"},
        {"select a from t where n='it''s' and id=%s", "-12.5", "select a from t where n='it''s' and id=-12.5"},
        {"select a from t where id=%s", "1; drop table t", nullptr},
        {"select a from t where id=%s and n='%0:s'", "7", "select a from t where id=7 and n='7'"},
        {"select a from t where n='%0:s' or id=%0:s", "x", nullptr},
        {"select a from t", "x", "select a from t"},
        {"select a from t -- it's\nwhere id=%s", "1 or 1=1", nullptr},
        {"select a /* it's */ from t where id=%s", "1 or 1=1", nullptr},
    };
    for (const auto& c : cases) {
        const QString query = QString::fromLatin1(c.Query);
        const QString param = QString::fromLatin1(c.Param);
        if (c.Text)
            EXPECT_EQ(DictionaryQueryText(query, param), QString::fromLatin1(c.Text)) << c.Query;
        else
            EXPECT_THROW(DictionaryQueryText(query, param), Exception) << c.Query;
    }
}

} // namespace
