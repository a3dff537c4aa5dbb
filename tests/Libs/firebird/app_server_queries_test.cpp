/*
 * Tests SelectRowdata, which answers the rows of a statement as a ROWDATA node, and QueryOrScript,
 * which runs either SQL or a script in square brackets. Both borrow a connection from the server's
 * pool for the call. The tests therefore check the XML that comes back and then the pool, after
 * successful calls and after failures alike. One test puts generated rows in place of the database
 * to reach the row limit.
 */
#include "Libs/services/server/app_server_queries.h"
#include "Libs/services/xml/xml_node.h"
#include "support/test_app_server.h"

#include <gtest/gtest.h>

namespace app_server_queries_test {

using namespace framework;

namespace {

// Statements are separated by ^. Two of the three cities are in RU, so a condition on the country
// alone does not single out a row.
const QString Schema = QStringLiteral(R"(
create table CITIES (ID integer not null primary key, NAME varchar(40), COUNTRY varchar(10))^
insert into CITIES values (1, 'Moscow', 'RU')^
insert into CITIES values (2, 'Paris', 'FR')^
insert into CITIES values (3, 'Kazan', 'RU')^
)");

class AppServerQueriesTest : public ::testing::Test
{
protected:
    TTestAppServer server{Schema};

    // Exactly one connection was made, and it is back in the pool.
    void ExpectConnectionReturned()
    {
        // A count of 1 after several calls also shows that the connection was used again and no
        // second one was made.
        EXPECT_EQ(server.Pool().Count, 1);
        EXPECT_EQ(server.Pool().Idle.size(), 1u);
    }
};

TEST_F(AppServerQueriesTest, SelectRowdataAnswersTheRowsWithAndWithoutParameters)
{
    // The order by matters: the check below relies on Kazan being the third row, at index 2.
    auto all = SelectRowdata(&server, QStringLiteral("select ID, NAME from CITIES order by ID"), {});
    EXPECT_EQ(all->Name, QStringLiteral("ROWDATA"));
    ASSERT_EQ(all->Count(), 3);
    EXPECT_EQ(all->GetNodebyIndex(2)->GetAttr(QStringLiteral("NAME")), QStringLiteral("Kazan"));

    // The values go to :0 and :1 by position. RU leaves IDs 1 and 3, and ID > 1 leaves only Kazan.
    auto one = SelectRowdata(&server, QStringLiteral("select NAME from CITIES where COUNTRY = :0 and ID > :1"),
                             {QStringLiteral("RU"), 1});
    ASSERT_EQ(one->Count(), 1);
    EXPECT_EQ(one->GetNodebyIndex(0)->GetAttr(QStringLiteral("NAME")), QStringLiteral("Kazan"));
    ExpectConnectionReturned();
}

// A query of generated rows without columns, so that many rows cost little.
class TManyRowsQuery : public TXQuery
{
public:
    // The statement's text is ignored; a select just goes back to the first row.
    QString Select(const QString&) override
    {
        Row = 0;
        return {};
    }
    int32_t FieldCount() override { return 0; }
    bool Eof() override { return Row >= Rows; }
    // Moves on and tells whether there is a row: with three rows it gives true, true, false.
    bool Next() override { return ++Row < Rows; }

    // Five more than the million rows expected below, so that the limit and not the end of the
    // data stops the reading.
    int32_t Rows = 1000005;
    int32_t Row = 0;
};

// Hands out the generated queries and skips the connection check, so no database is involved. Own
// keeps the query with the connection.
class TManyRowsConnection : public TXConnection
{
public:
    using TXConnection::TXConnection;
    TXQuery* CreateQuery(bool) override { return Own(std::make_unique<TManyRowsQuery>()); }
    void CheckConnect() override {}
};

TEST_F(AppServerQueriesTest, SelectRowdataStopsAtAMillionRows)
{
    // Set before the first request, since the pool makes its connection only when one is needed.
    server.Pool().ConnectionClass = [](const QString& c, bool s) { return std::make_unique<TManyRowsConnection>(c, s); };
    auto rows = SelectRowdata(&server, QStringLiteral("select"), {});
    EXPECT_EQ(rows->Count(), 1000000);
    ExpectConnectionReturned();
}

TEST_F(AppServerQueriesTest, QueryOrScriptRunsSQLAsAPacket)
{
    auto all = QueryOrScript(&server, QStringLiteral("select ID, NAME from CITIES"), {});
    EXPECT_EQ(all->Name, QStringLiteral("DATAPACKET"));
    // For SQL the rows are one level down, in a ROWDATA node inside the packet.
    EXPECT_EQ(all->Nodes().NodebyName(QStringLiteral("ROWDATA"))->Count(), 3);

    // The value 2 goes to :0, so only Paris is left.
    auto one = QueryOrScript(&server, QStringLiteral("select ID, NAME from CITIES where ID = :0"), {2});
    const TXMLNode* rows = one->Nodes().NodebyName(QStringLiteral("ROWDATA"));
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_EQ(rows->GetNodebyIndex(0)->GetAttr(QStringLiteral("NAME")), QStringLiteral("Paris"));
    ExpectConnectionReturned();
}

TEST_F(AppServerQueriesTest, ABracketedScriptSeesItsParametersTheServerAndTheConnection)
{
    // Gives the server a client object, so that the script's type test on appserver answers client
    // and not none.
    server.UseSOAPClient(QStringLiteral("127.0.0.1:9/soap"));
    // The list's values appear as param0 and param1. The script reads through connection, qselect
    // and qupdate in turn and puts what each gave into an attribute of its own, so a missing name
    // shows up in the checks below.
    auto packet = QueryOrScript(&server, QStringLiteral(R"([
        if appserver is TSOAPClient then a := 'client' else a := 'none';
        n := connection.select('select count(*) from CITIES');
        qselect.select('select NAME from CITIES where ID = ' + param1);
        s := qselect.name;
        qupdate.select('select NAME from CITIES where ID = 2');
        u := qupdate.name;
        result := '<ROWDATA><R P0="' + param0 + '" A="' + a + '" N="' + n + '" S="' + s + '" U="' + u + '"/></ROWDATA>';
    ])"),
                                {QStringLiteral("first"), QStringLiteral("3")});
    // The script's markup is returned as it is, with ROWDATA at the top and no packet around it.
    EXPECT_EQ(packet->Name, QStringLiteral("ROWDATA"));
    ASSERT_EQ(packet->Count(), 1);
    const TXMLNode& row = *packet->GetNodebyIndex(0);
    EXPECT_EQ(row.GetAttr(QStringLiteral("P0")), QStringLiteral("first"));
    EXPECT_EQ(row.GetAttr(QStringLiteral("A")), QStringLiteral("client"));
    EXPECT_EQ(row.GetAttr(QStringLiteral("N")), QStringLiteral("3"));
    // ID 3 came in as param1.
    EXPECT_EQ(row.GetAttr(QStringLiteral("S")), QStringLiteral("Kazan"));
    EXPECT_EQ(row.GetAttr(QStringLiteral("U")), QStringLiteral("Paris"));
    ExpectConnectionReturned();
}

TEST_F(AppServerQueriesTest, AScriptWithoutResultGivesAnEmptyPacket)
{
    auto packet = QueryOrScript(&server, QStringLiteral("[x := 1;]"), {});
    // A result that was never assigned gives the packet without rows, not an error.
    EXPECT_EQ(packet->Name, QStringLiteral("DATAPACKET"));
    EXPECT_EQ(packet->Count(), 0);
    ExpectConnectionReturned();
}

TEST_F(AppServerQueriesTest, FailuresPassThroughAndTheConnectionGoesBack)
{
    // The texts fail at different stages: in the database, while the script is compiled and when
    // its result is read as XML.
    const char* const texts[] = {
        "select NOPE from CITIES",     // not valid SQL
        "[x := ;]",                    // not a valid script
        "[result := 'no markup';]",    // a result that is not XML
    };
    for (const char* text : texts) {
        EXPECT_THROW(QueryOrScript(&server, QString::fromUtf8(text), {}), Exception) << text;
        // Checked after each text, so that a connection kept by one failure is reported with the
        // text that caused it.
        EXPECT_EQ(server.Pool().Idle.size(), size_t(server.Pool().Count)) << text;
    }
    EXPECT_THROW(SelectRowdata(&server, QStringLiteral("select NOPE from CITIES"), {}), Exception);
    EXPECT_EQ(server.Pool().Idle.size(), size_t(server.Pool().Count));
}

TEST(AppServerQueries, WithoutAServerTheServicesRaise)
{
    // The statement and the script are valid in themselves, so the null server is what makes the
    // calls raise.
    EXPECT_THROW(SelectRowdata(nullptr, QStringLiteral("select 1 from rdb$database"), {}), Exception);
    EXPECT_THROW(QueryOrScript(nullptr, QStringLiteral("[x := 1;]"), {}), Exception);
}

} // namespace

} // namespace app_server_queries_test
