// Queries, data-set queries and tables that outlive their connection: freed afterwards
// they do not touch it, and used afterwards they raise a clear error.
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "Libs/firebird/fb_table.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/data/data_set.h"
#include "support/error_text.h"
#include "support/firebird_database.h"

#include <gtest/gtest.h>

namespace fb_lifetime_test {

using namespace framework;

namespace {

const QString Schema = QStringLiteral(R"(
create table ITEMS (ID integer not null primary key, NAME varchar(40))^
insert into ITEMS values (1, 'one')^
insert into ITEMS values (2, 'two')^
insert into ITEMS values (3, 'three')^
)");

const QString Freed = QStringLiteral("The query's connection was freed");

TEST(FBLifetime, QueriesHandedOutOutliveTheirConnection)
{
    TTestDatabase db(Schema);
    auto connection = db.Connect();

    // Each in a different state when the connection goes: a result open half-way with
    // its transaction, a write not committed, a data set loaded, one never used.
    std::unique_ptr<TXQuery> reading(connection->CreateQuery(false));
    connection->ReleaseObject(reading.get());
    EXPECT_EQ(reading->Select(QStringLiteral("select NAME from ITEMS order by ID")), QStringLiteral("one"));
    std::unique_ptr<TXQuery> writing(connection->CreateQuery(true));
    connection->ReleaseObject(writing.get());
    writing->SetSQL(QStringLiteral("insert into ITEMS values (:0, :1)"));
    writing->ExecWP({4, QStringLiteral("four")});
    std::unique_ptr<TXQuery> data(connection->CreateDataset(false, false));
    connection->ReleaseObject(data.get());
    data->Select(QStringLiteral("select ID from ITEMS"));
    std::unique_ptr<TXQuery> idle(connection->CreateQuery(false));
    connection->ReleaseObject(idle.get());
    // A table made outside the connection's objects, its columns read once.
    auto table = std::make_unique<TFBTable>(QStringLiteral("items"), *connection);
    ASSERT_EQ(table->Fields()->Nodes().Count(), 2);

    connection.reset();

    for (TXQuery* query : {reading.get(), writing.get(), data.get(), idle.get()}) {
        EXPECT_EQ(query->Connection, nullptr);
        EXPECT_TRUE(query->Eof());
        EXPECT_EQ(ErrorText([&] { query->Select(QStringLiteral("select 1 from rdb$database")); }), Freed);
        EXPECT_EQ(ErrorText([&] { query->Commit(); }), QStringLiteral("(no error)")); // nothing open: nothing to do
        EXPECT_EQ(ErrorText([&] { query->Delete(QStringLiteral("ITEMS"), {1}); }), Freed);
        // Written out, it names no connection.
        EXPECT_EQ(query->AsXML(QStringLiteral("q"))->GetAttr(QStringLiteral("Connection")), QString());
    }
    EXPECT_EQ(table->Connection, nullptr);
    EXPECT_EQ(table->Fields()->Nodes().Count(), 2); // what it read stays
    EXPECT_EQ(ErrorText([&] { table->PrimaryKey(); }), Freed);
    table.reset();
    reading.reset();
    writing.reset();
    data.reset();
    idle.reset();

    // The write was never committed: it went with the connection.
    auto again = db.Connect();
    EXPECT_EQ(again->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("3"));
}

// The usual order still works: queries and tables freed before their connection leave
// it, and it goes on with the others.
TEST(FBLifetime, ObjectsFreedFirstLeaveTheirConnection)
{
    TTestDatabase db(Schema);
    auto connection = db.Connect();
    std::unique_ptr<TXQuery> query(connection->CreateQuery(false));
    connection->ReleaseObject(query.get());
    EXPECT_EQ(query->Select(QStringLiteral("select NAME from ITEMS where ID = 2")), QStringLiteral("two"));
    auto table = std::make_unique<TFBTable>(QStringLiteral("items"), *connection);
    EXPECT_EQ(table->PrimaryKey(), QStringLiteral("ID"));
    query.reset();
    table.reset();
    EXPECT_EQ(connection->Select(QStringLiteral("select NAME from ITEMS where ID = 3")), QStringLiteral("three"));
    connection->SetConnected(false);
    EXPECT_EQ(connection->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("3"));
}

} // namespace

} // namespace fb_lifetime_test
