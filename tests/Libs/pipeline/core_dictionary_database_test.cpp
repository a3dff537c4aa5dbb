/*
 * Checks how a core finds dictionaries by name in a test database, builds them as XML or table
 * lists, and keeps them for later lookups. Nested cores pass their requests up to the root, which
 * becomes the parent of what is built. GetDictionary's first flag makes a missing dictionary an
 * error instead of null, and its second limits the search to those already registered.
 */
#include "Libs/pipeline/core.h"
#include "Libs/pipeline/db_dictionary.h"
#include "Libs/pipeline/xml_list.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/dictionary_database.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

class VornCoreDatabaseDictionaries : public ::testing::Test
{
protected:
    TDictionaryDatabase db;
};

TEST_F(VornCoreDatabaseDictionaries, AreBuiltRegisteredNamedAndOwnedByTheRoot)
{
    TVornCore& core = *db.Core;
    // The part in parentheses is not part of the name: the dictionary is registered as "units" and
    // is found again below in another case.
    TVornDictionary* units = core.GetDictionary(QStringLiteral("units(kg)"), true, false);
    auto* list = dynamic_cast<TXMLList*>(units);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ObjectID, QStringLiteral("50"));
    EXPECT_EQ(list->Name, QStringLiteral("units"));
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->Owner, &core);
    EXPECT_EQ(list->Parent, &core);
    EXPECT_GE(core.ObjectList.IndexOf(list), 0);
    EXPECT_EQ(core.GetDictionary(QStringLiteral("Units"), true, true), units);

    const struct
    {
        const char* Name;
        const char* ClassID;
        const char* Table;
        int Count;
    } tables[] = {{"clients", "10", "customers", 3}, {"documents", "13", "ObjectS", 2}, {"plans", "14", "objects", 2}};
    for (const auto& t : tables) {
        // These are backed by tables, so they must come out as TXDBList, where "units" was a
        // TXMLList.
        auto* dbList = dynamic_cast<TXDBList*>(core.GetDictionary(QString::fromLatin1(t.Name), true, false));
        ASSERT_NE(dbList, nullptr) << t.Name;
        EXPECT_EQ(dbList->ClassID, QString::fromLatin1(t.ClassID));
        EXPECT_EQ(dbList->TableName, QString::fromLatin1(t.Table));
        EXPECT_EQ(dbList->GetCount(), t.Count) << t.Name;
        EXPECT_EQ(dbList->Name, QString::fromLatin1(t.Name));
        EXPECT_GE(core.ObjectList.IndexOf(dbList), 0);
    }
}

TEST_F(VornCoreDatabaseDictionaries, NestedCoresReachTheDatabaseThroughTheRoot)
{
    auto nested = std::make_unique<TVornCore>(db.Core.get());
    TVornCore* inner = nested.get();
    // ObjectList takes ownership here and leaves nested empty, so the plain pointer has to be
    // taken first.
    db.Core->ObjectList.Add(std::move(nested));
    db.Core->RegisterProcessor(inner, nullptr, -1);

    TVornDictionary* found = inner->GetDictionary(QStringLiteral("tariffs"), true, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parent, db.Core.get());
    EXPECT_EQ(inner->GetDictionary(QStringLiteral("nothing"), false, false), nullptr);
    // Only registered ones: the database is not asked.
    EXPECT_EQ(inner->GetDictionary(QStringLiteral("regions"), false, true), nullptr);
}

TEST_F(VornCoreDatabaseDictionaries, ANameHoldingQuotesIsOnlyEverCompared)
{
    const QString rows = db.Value(QStringLiteral("select count(*) from objects"));
    for (const char* name : {"units' or '1'='1", "x' or object_name<>'", "clients'--", "O'Neil"}) {
        // Each name is plain data that matches no dictionary: the lookup gives null or throws,
        // depending on the flag. Nothing gets registered and the row count stays the same.
        EXPECT_EQ(db.Core->GetDictionary(QString::fromUtf8(name), false, false), nullptr) << name;
        EXPECT_THROW(db.Core->GetDictionary(QString::fromUtf8(name), true, false), Exception) << name;
    }
    EXPECT_EQ(db.Core->DictionaryList.Count(), 0);
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from objects")), rows);
}

TEST_F(VornCoreDatabaseDictionaries, OneThatCannotBeReadIsNotLeftBehind)
{
    EXPECT_THROW(db.Core->GetDictionary(QStringLiteral("broken"), true, false), Exception);
    // Asks only for registered dictionaries, so null proves that the failed one was removed from
    // the list too.
    EXPECT_EQ(db.Core->GetDictionary(QStringLiteral("broken"), false, true), nullptr);
    EXPECT_EQ(db.Core->ObjectList.Count(), 1); // the recorder only
}

} // namespace
