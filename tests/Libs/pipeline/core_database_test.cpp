/*
 * Checks that a core makes its database queries through the connection assigned to it, against a
 * real test database.
 */
#include "Libs/pipeline/core.h"
#include "Libs/services/data/db_query.h"
#include "support/firebird_database.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

TEST(VornCoreDatabase, QueriesComeFromTheCoresConnectionWhichOwnsThem)
{
    TTestDatabase database(QStringLiteral("create table T (ID integer)^insert into T values (7)^"));
    // Destroyed before the database but after the core, which holds only a plain pointer to it.
    std::unique_ptr<TFBConnection> connection = database.Connect();
    TVornCore core(nullptr);
    core.DBConnection = connection.get();

    TXQuery* query = core.CreateDBQuery(QString(), false);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Select(QStringLiteral("select ID from T")), QStringLiteral("7"));
    // The query belongs to the connection, so it is given back there and never deleted directly.
    connection->DeleteObject(query);

    TXQuery* dataset = core.CreateDBQuery(QString(), true);
    ASSERT_NE(dataset, nullptr);
    EXPECT_NE(dataset->Dataset(), nullptr);
    EXPECT_NE(dataset, core.CreateDBQuery(QString(), true)); // a new one every time
}

} // namespace
