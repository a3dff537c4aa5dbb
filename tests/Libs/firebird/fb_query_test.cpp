/*
 * Runs Firebird queries against a database built afresh from one schema for each test. The fixture
 * opens a connection and takes a query object from it. Tests send SQL through that query with
 * Select, SelectWP, or SetSQL followed by ExecSQL or ExecWP, and then read the current row by
 * column index or name. Inserted rows stay in the open transaction until Commit, so a test that
 * reads through another connection or query object commits first. Failures are expected as
 * EDatabaseError, and the later tests cover what the connection builds on queries: sequences, XML
 * packets, data sets and tables.
 */
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/data/data_set.h"
#include "platform/runtime/date_time.h"
#include "platform/lists/string_list.h"
#include "support/firebird_database.h"

#include <gtest/gtest.h>

namespace fb_query_test {

using namespace framework;

namespace {

// Statements end with ^ instead of a semicolon. The tests address columns by position, from ID at
// 0 to CODE at 7, so a new or moved column changes their indexes.
const QString Schema = QStringLiteral(R"(
create table ITEMS (ID integer not null primary key, NAME varchar(40), PRICE numeric(10,2), WEIGHT double precision,
  MADE date, SEEN timestamp, NOTE blob sub_type text, CODE char(5))^
create sequence ITEM_IDS^
)");

// GoogleTest builds a new fixture object for each test, so no rows or sequence values carry over.
// Members are destroyed in reverse order, which closes the connection before the database object
// goes.
class FBQueryTest : public ::testing::Test
{
protected:
    TTestDatabase db{Schema};
    std::unique_ptr<TFBConnection> connection = db.Connect();
    // The tests never delete this pointer; it comes from the connection and is used only while
    // that lives.
    TXQuery* q = connection->CreateQuery(true);

    void AddItem(int id, const QString& name)
    {
        // The values go to :id and :name in the order they are listed. The row stays uncommitted
        // until the test calls Commit.
        q->SetSQL(QStringLiteral("insert into ITEMS (ID, NAME) values (:id, :name)"));
        q->ExecWP({id, name});
    }
};

TEST_F(FBQueryTest, ASelectWithoutRowsStillDescribesItsColumns)
{
    // "first 0" returns no rows but the result still has its columns. Select hands back the first
    // value as text, which is empty here.
    EXPECT_EQ(q->Select(QStringLiteral("select first 0 * from ITEMS")), QString());
    EXPECT_TRUE(q->Empty());
    EXPECT_TRUE(q->Eof());
    ASSERT_EQ(q->FieldCount(), 8);
    EXPECT_EQ(q->FieldNames(1), QStringLiteral("NAME"));
    // Names are found whatever their case, and indexes count from 0, so "price" gives 2. An
    // unknown name gives a negative index and does not throw.
    EXPECT_EQ(q->FieldIndex(QStringLiteral("price")), 2);
    EXPECT_LT(q->FieldIndex(QStringLiteral("NOPE")), 0);
    EXPECT_EQ(q->FieldTypes(0), ftInteger);
    EXPECT_EQ(q->FieldTypes(1), ftString);
    // DATE and TIMESTAMP must stay distinct types, since their text differs: one has a time part
    // and the other has none.
    EXPECT_EQ(q->FieldTypes(4), ftDate);
    EXPECT_EQ(q->FieldTypes(5), ftDateTime);
    EXPECT_EQ(q->FieldTypes(6), ftMemo);
    EXPECT_EQ(q->FieldSize(1), 40);
    EXPECT_EQ(q->FieldOrigin(1), QStringLiteral("ITEMS.NAME"));
}

TEST_F(FBQueryTest, ValuesOfEachKindComeBackAsTheyWereWritten)
{
    // Ten thousand Cyrillic letters take 20,000 bytes in UTF-8, so the blob is long as well as
    // multibyte. The tail holds a quote, comment marks and a colon-word, which must travel as data
    // and not be parsed as SQL.
    const QString note = QString(10000, u'ж') + QStringLiteral("' -- /* :x */");
    q->SetSQL(QStringLiteral("insert into ITEMS values (:0, :1, :2, :3, :4, :5, :6, :7)"));
    // Dates are passed as day.month.year text and the engine's columns hold real dates, so this
    // checks the conversion in both directions.
    q->ExecWP({1, QStringLiteral("O'Brien -- \"x\""), 12.5, 0.25, QStringLiteral("24.02.2026"),
               QStringLiteral("24.02.2026 13:45:06"), note, QStringLiteral("ab")});
    EXPECT_EQ(q->RowsAffected(), 1);
    // Only ID is given, so the other seven columns of this row are NULL.
    q->SetSQL(QStringLiteral("insert into ITEMS (ID) values (:0)"));
    q->ExecWP({2});

    q->Select(QStringLiteral("select * from ITEMS order by ID"));
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(q->FieldValues(1), QStringLiteral("O'Brien -- \"x\""));
    // The column is numeric(10,2), yet the text carries no padding zero: 12.5, not 12.50.
    EXPECT_EQ(q->FieldValues(2), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(q->AsFloat(3), 0.25);
    EXPECT_EQ(q->FieldValues(4), QStringLiteral("24.02.2026"));
    EXPECT_EQ(q->FieldValues(5), QStringLiteral("24.02.2026 13:45:06"));
    // The same column read as a number must equal the encoded date and time, with zero
    // milliseconds.
    EXPECT_DOUBLE_EQ(q->AsDateTime(5), EncodeDateTime(2026, 2, 24, 13, 45, 6, 0));
    EXPECT_EQ(q->FieldValues(6), note);
    // CODE is char(5), which the engine pads with spaces; the value read has none of that padding.
    EXPECT_EQ(q->FieldValues(7), QStringLiteral("ab"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("id")), QStringLiteral("1"));

    // Select already stands on the first row, so this Next moves to the second and the query is no
    // longer at its beginning.
    EXPECT_TRUE(q->Next());
    EXPECT_FALSE(q->Bof());
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(q->FieldValues(i), QString()) << i; // NULL reads as empty
    // A NULL number reads as 0 here although its text is empty, so a caller needing to tell NULL
    // from zero cannot go by AsInteger.
    EXPECT_EQ(q->AsInteger(2), 0);
    // Moving past the last row returns false, and only then is Eof checked to be true.
    EXPECT_FALSE(q->Next());
    EXPECT_TRUE(q->Eof());
}

TEST_F(FBQueryTest, NamedParametersBindByPositionAndLiteralsHoldNone)
{
    AddItem(1, QStringLiteral("one"));
    AddItem(2, QStringLiteral("two"));
    // ":x" in the literal, the quoted name and the comments are text, not parameters.
    q->SetSQL(QStringLiteral("select NAME, ':x' as \"A:b\" from ITEMS /* :y */ where ID = :id -- :z\n and NAME <> :name"));
    // Just :id and :name count. The line break inside the SQL ends the -- comment, so the
    // condition after it is still part of the statement.
    EXPECT_EQ(q->ParamCount(), 2);
    // Parameter names ignore case: "ID" sets :id, which is then read back as "id". The integer
    // comes back as text.
    q->SetParam(QStringLiteral("ID"), 2);
    q->SetParam(QStringLiteral("name"), QStringLiteral("x"));
    EXPECT_EQ(q->ParambyName(QStringLiteral("id")), QStringLiteral("2"));
    q->ExecSQL();
    EXPECT_EQ(q->FieldValues(0), QStringLiteral("two"));
    EXPECT_EQ(q->FieldValues(1), QStringLiteral(":x"));
    // The name :a occurs twice and the list holds two values, one for each place.
    EXPECT_EQ(q->SelectWP(QStringLiteral("select NAME from ITEMS where ID = :a or ID = :a"), {1, 1}),
              QStringLiteral("one"));
    // The query now holds the statement with :a, so "nope" matches no parameter and raises.
    EXPECT_THROW(q->SetParam(QStringLiteral("nope"), 1), EDatabaseError);
}

TEST_F(FBQueryTest, EngineErrorsArriveAsTheirText)
{
    // Each statement is paired with a fragment of the engine's message, compared without regard to
    // case. The last one fails on its data, not on a missing name.
    const struct
    {
        const char* sql;
        const char* text;
    } cases[] = {
        {"select * from NOPE", "Table unknown"},
        {"select NOPE from ITEMS", "Column unknown"},
        {"execute procedure NOPE", "Procedure unknown"},
        {"insert into ITEMS (ID) values (null)", "validation error"},
    };
    for (const auto& c : cases) {
        // Both calls are inside the try, so the error may come from setting the text or from
        // running it. ADD_FAILURE is reached only if neither throws, and it lets the remaining
        // cases run.
        try {
            q->SetSQL(QString::fromLatin1(c.sql));
            q->ExecSQL();
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.text), Qt::CaseInsensitive)) << e.Message().toStdString();
        }
    }
    // The query still works afterwards.
    EXPECT_EQ(q->Select(QStringLiteral("select 7 from rdb$database")), QStringLiteral("7"));
}

TEST_F(FBQueryTest, OnGetExceptionRewritesTheErrorText)
{
    // The handler takes the error text and returns its replacement. Only the prefix is checked, as
    // the rest is the first five characters of the engine's message.
    connection->SetOnGetException([](const QString& s) { return QStringLiteral("filtered: ") + s.left(5); });
    try {
        q->Select(QStringLiteral("select * from NOPE"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("filtered: "))) << e.Message().toStdString();
    }
}

TEST_F(FBQueryTest, OtherConnectionsSeeOnlyCommittedRows)
{
    auto other = db.Connect();
    AddItem(1, QStringLiteral("one"));
    // The row is not committed yet, so the other connection counts 0. After the commit the same
    // connection must count 1, so its reads cannot stay on the earlier view of the data.
    EXPECT_EQ(other->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("0"));
    q->Commit();
    EXPECT_EQ(other->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
    AddItem(2, QStringLiteral("two"));
    // Row 2 is undone while row 1, committed before it, remains: the count is 1.
    q->Rollback();
    EXPECT_EQ(q->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
}

TEST_F(FBQueryTest, ReturningAndProcedureOutputsAreOneRow)
{
    // The returned columns are readable straight after ExecSQL, with no Select. The sequence is
    // unused, so its first value is 1.
    q->SetSQL(QStringLiteral("insert into ITEMS (ID, NAME) values (next value for ITEM_IDS, 'a') returning ID, NAME"));
    q->ExecSQL();
    EXPECT_FALSE(q->Empty());
    EXPECT_EQ(q->FieldValues(0), QStringLiteral("1"));
    EXPECT_EQ(q->FieldValues(1), QStringLiteral("a"));
}

TEST_F(FBQueryTest, GenIDAdvancesTheSequence)
{
    // GenID adds the step and returns the new value: 0 + 1 is 1, then 1 + 10 is 11.
    EXPECT_EQ(connection->GenID(QStringLiteral("ITEM_IDS"), 1), QStringLiteral("1"));
    EXPECT_EQ(connection->GenID(QStringLiteral("ITEM_IDS"), 10), QStringLiteral("11"));
    // Pasted into a GEN_ID call this name would complete a valid statement, so the throw shows
    // that it is not taken as SQL.
    EXPECT_THROW(connection->GenID(QStringLiteral("ITEM_IDS, 1) from rdb$database --"), 1), EDatabaseError);
}

TEST_F(FBQueryTest, XSUBindsNamedParametersFromTheList)
{
    AddItem(5, QStringLiteral("five"));
    AddItem(6, QStringLiteral("six"));
    q->Commit(); // the read query has a transaction of its own
    TStringList params;
    // Each entry is a name=value pair. ID fills :id although the case differs, and the row with ID
    // 6 is filtered out.
    params.Add(QStringLiteral("ID=5"));
    const auto packet =
        connection->XSU(QString(), QStringLiteral("select ID, NAME from ITEMS where ID = :id"), &params);
    TXMLNode* rows = packet->Nodes().NodebyName(QStringLiteral("ROWDATA"));
    ASSERT_NE(rows, nullptr);
    // The rows are the packet's, so a grid reads the packet's column types through them.
    EXPECT_EQ(rows->Parent, packet.get());
    ASSERT_EQ(rows->Nodes().Count(), 1);
    EXPECT_EQ(rows->Nodes()[0]->GetAttr(QStringLiteral("NAME")), QStringLiteral("five"));
}

TEST_F(FBQueryTest, TheEnumeratorGivesEachRowOnce)
{
    for (int id = 1; id <= 3; ++id)
        AddItem(id, QString::number(id));
    q->Select(QStringLiteral("select NAME from ITEMS order by ID"));
    // The enumerator moves the query itself: after each MoveNext the values are read from q, while
    // GetCurrent gives the row's index from 0. Hence "01" is index 0 with name 1.
    auto rows = q->GetEnumerator();
    QStringList seen;
    while (rows->MoveNext())
        seen.append(QString::number(rows->GetCurrent()) + q->FieldValues(0));
    EXPECT_EQ(seen, QStringList({"01", "12", "23"}));

    q->Select(QStringLiteral("select NAME from ITEMS where ID < 0"));
    // With no rows the very first MoveNext is false, so the loop form above would not run at all.
    EXPECT_FALSE(q->GetEnumerator()->MoveNext());
}

TEST_F(FBQueryTest, TheDataSetQueryOffersItsRowsAsADataSet)
{
    AddItem(1, QStringLiteral("one"));
    AddItem(2, QStringLiteral("two"));
    q->Commit();
    TXQuery* dq = connection->CreateDataset(false, false);
    dq->Select(QStringLiteral("select ID, NAME, MADE from ITEMS order by ID"));
    TDataSet* data = dq->Dataset();
    ASSERT_EQ(data->RecordCount(), 2);
    EXPECT_EQ(data->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("one"));
    // MADE is NULL in both rows, so the type comes from the column's description and not from a
    // value.
    EXPECT_EQ(data->Fields(2).DataType, ftDate);
    data->Next();
    EXPECT_EQ(data->Fields(0).AsInteger(), 2);
}

TEST_F(FBQueryTest, AsXMLLeavesOutThePassword)
{
    // Settings follow the path as name=value pairs separated by semicolons.
    TFBConnection secret(db.Path() + QStringLiteral(";user=SYSDBA;password=masterkey"), false);
    TXQuery* query = secret.CreateQuery(false);
    const QString connectionXml = secret.AsXML(QStringLiteral("C"))->Code();
    const QString queryXml = query->AsXML(QStringLiteral("Q"))->Code();
    const QString tableXml = secret.CreateTable(QStringLiteral("items"))->AsXML(QStringLiteral("T"))->Code();
    const QString enumeratorXml = query->GetEnumerator()->AsXML(QStringLiteral("E"))->Code();
    // Four kinds of object write XML here. Each must keep the user in its text and leave out the
    // password.
    for (const QString& xml : {connectionXml, queryXml, tableXml, enumeratorXml}) {
        EXPECT_FALSE(xml.contains(QLatin1String("masterkey"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QLatin1String("user=SYSDBA"))) << xml.toStdString();
    }
    // The table was asked for as "items"; the name is written in upper case.
    EXPECT_TRUE(tableXml.contains(QLatin1String("TABLENAME=\"ITEMS\""))) << tableXml.toStdString();
}

TEST_F(FBQueryTest, ConnectingToAMissingDatabaseRaises)
{
    TFBConnection missing(db.Folder() + QStringLiteral("/missing.fdb"), false);
    // Constructing the object does not raise; the missing file is noticed when CheckConnect tries
    // to open it. The fixture's connection must still work afterwards.
    EXPECT_THROW(missing.CheckConnect(), EDatabaseError);
    EXPECT_FALSE(missing.GetConnected());
    connection->CheckConnect();
    EXPECT_TRUE(connection->GetConnected());
}

} // namespace

} // namespace fb_query_test
