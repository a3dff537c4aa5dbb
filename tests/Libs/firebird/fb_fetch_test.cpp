// How a select's rows arrive: one at a time through a forward-only data set, all at once
// with FetchAll, and what a snapshot connection sees.
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_query.h"
#include "Libs/services/data/data_packet.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/data/data_set.h"
#include "support/firebird_database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fb_fetch_test {

using namespace framework;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

// ROWS(N) makes N rows in the engine, none of them stored: ID from 0, a name and a price.
const QString Schema = QStringLiteral(R"(
create table ITEMS (ID integer not null primary key, NAME varchar(40))^
create procedure ROWS_OF (N integer) returns (ID integer, NAME varchar(40), PRICE double precision) as
begin
  ID = 0;
  while (ID < N) do begin
    NAME = 'row ' || ID;
    PRICE = ID * 0.5;
    suspend;
    ID = ID + 1;
  end
end^
)");

class FBFetchTest : public ::testing::Test
{
protected:
    TTestDatabase db{Schema};
    std::unique_ptr<TFBConnection> connection = db.Connect();

    void AddItems(TFBConnection& on, int from, int to)
    {
        TXQuery* q = on.QUpdate();
        for (int id = from; id <= to; ++id) {
            q->SetSQL(QStringLiteral("insert into ITEMS (ID, NAME) values (:0, :1)"));
            q->ExecWP({id, QStringLiteral("item %1").arg(id)});
        }
        q->Commit();
    }
};

// The process's resident size in bytes, from the kernel's own account.
qint64 ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

TEST_F(FBFetchTest, AUnidirectionalDataSetWalksForwardWithTheQuery)
{
    auto* dq = static_cast<TFBDataSetQuery*>(connection->CreateDataset(true, false));
    dq->Select(QStringLiteral("select ID, NAME, PRICE from ROWS_OF(5)"));
    TDataSet& data = *dq->Dataset();
    EXPECT_TRUE(data.Active());
    EXPECT_TRUE(data.Bof());
    EXPECT_FALSE(data.Eof());
    ASSERT_EQ(data.FieldCount(), 3);
    EXPECT_EQ(data.Fields(2).DataType, ftFloat);
    EXPECT_EQ(data.RecNo(), 1);
    EXPECT_EQ(data.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("row 0"));

    // The query and its data set share one cursor.
    dq->Next();
    EXPECT_EQ(data.Fields(0).AsInteger(), 1);
    EXPECT_FALSE(data.Bof());
    EXPECT_EQ(data.MoveBy(2), 2);
    EXPECT_EQ(dq->FieldValues(0), QStringLiteral("3"));
    EXPECT_EQ(data.RecordCount(), 4); // the records read so far

    EXPECT_THROW(data.Prior(), EDatabaseError);
    EXPECT_THROW(data.Last(), EDatabaseError);
    EXPECT_EQ(data.Fields(0).AsInteger(), 3);

    EXPECT_EQ(data.MoveBy(5), 1);
    data.Next();
    EXPECT_TRUE(data.Eof());
    EXPECT_TRUE(data.Fields(0).IsNull());
    EXPECT_EQ(data.RecordCount(), 5);

    // First runs the select again; on the first record it does nothing.
    data.First();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.Fields(1).AsString(), QStringLiteral("row 0"));
    data.First();
    EXPECT_EQ(data.RecNo(), 1);

    // The packet writers read it as they read any data set.
    const auto rows = DataSetToXMLRows(data, 3);
    ASSERT_EQ(rows->Nodes().Count(), 3);
    EXPECT_EQ(rows->Nodes()[2]->GetAttr(QStringLiteral("NAME")), QStringLiteral("row 2"));
    EXPECT_EQ(data.Fields(0).AsInteger(), 3);

    data.Close();
    EXPECT_TRUE(data.Eof());
    EXPECT_EQ(data.RecordCount(), 0);
    data.Open();
    EXPECT_EQ(data.Fields(0).AsInteger(), 0);
}

TEST_F(FBFetchTest, OnlyASelectRunsAgainToGoBack)
{
    auto* dq = static_cast<TFBDataSetQuery*>(connection->CreateDataset(true, true));
    dq->SetSQL(QStringLiteral("insert into ITEMS (ID, NAME) values (1, 'one') returning ID"));
    dq->ExecSQL();
    TDataSet& data = *dq->Dataset();
    EXPECT_EQ(data.Fields(0).AsInteger(), 1);
    data.Next();
    EXPECT_TRUE(data.Eof());
    EXPECT_THROW(data.First(), EDatabaseError);
    EXPECT_EQ(dq->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
}

TEST_F(FBFetchTest, TheOtherDataSetQueryHoldsEveryRowAndMovesBothWays)
{
    TXQuery* dq = connection->CreateDataset(false, false);
    dq->Select(QStringLiteral("select ID from ROWS_OF(4)"));
    TDataSet& data = *dq->Dataset();
    EXPECT_EQ(data.RecordCount(), 4);
    data.Last();
    EXPECT_EQ(data.Fields(0).AsInteger(), 3);
    data.Prior();
    EXPECT_EQ(data.Fields(0).AsInteger(), 2);
    EXPECT_TRUE(dq->Eof()); // the query gave all its rows to the data set
}

// A row that fails to compute fails the select itself when every row is read at once;
// otherwise the failure comes with the row.
TEST_F(FBFetchTest, FetchAllReadsEveryRowWhenTheSelectRuns)
{
    const QString failsOnThird = QStringLiteral("select 10 / (2 - ID) from ROWS_OF(4)");
    TXQuery* q = connection->CreateQuery(false);
    EXPECT_FALSE(q->GetFetchAll());
    EXPECT_EQ(q->Select(failsOnThird), QStringLiteral("5"));
    q->Next();
    EXPECT_THROW(q->Next(), EDatabaseError);

    q->SetFetchAll(true);
    EXPECT_TRUE(q->GetFetchAll());
    EXPECT_THROW(q->Select(failsOnThird), EDatabaseError);

    AddItems(*connection, 1, 3);
    q->Select(QStringLiteral("select ID, NAME from ITEMS order by ID"));
    QStringList names;
    for (; !q->Eof(); q->Next())
        names << q->FieldValues(1);
    EXPECT_EQ(names, QStringList({"item 1", "item 2", "item 3"}));
    EXPECT_FALSE(q->Next());

    // A unidirectional data set walks the rows its query holds.
    TXQuery* dq = connection->CreateDataset(true, false);
    dq->SetFetchAll(true);
    dq->Select(QStringLiteral("select ID from ITEMS order by ID"));
    TDataSet& data = *dq->Dataset();
    int sum = 0;
    for (; !data.Eof(); data.Next())
        sum += data.Fields(0).AsInteger();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(data.RecordCount(), 3);
}

TEST_F(FBFetchTest, ASnapshotConnectionSeesTheDatabaseAsItsTransactionBegan)
{
    TFBConnection snapshot(db.Path(), true);
    auto readCommitted = db.Connect();
    AddItems(*connection, 1, 1);
    EXPECT_EQ(snapshot.Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
    EXPECT_EQ(readCommitted->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
    AddItems(*connection, 2, 2);
    EXPECT_EQ(snapshot.Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("1"));
    EXPECT_EQ(readCommitted->Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("2"));
    snapshot.QSelect()->Commit();
    EXPECT_EQ(snapshot.Select(QStringLiteral("select count(*) from ITEMS")), QStringLiteral("2"));
}

// What a field reads as text, float and integer, "|"-joined: each value, or "raises" when
// the conversion raises.
std::string FieldReads(const TField& field)
{
    QStringList reads;
    const auto read = [&](const auto& get) {
        try {
            reads << QVariant(get()).toString();
        } catch (const EConvertError&) {
            reads << QStringLiteral("raises");
        }
    };
    read([&] { return field.AsString(); });
    read([&] { return field.AsFloat(); });
    read([&] { return field.AsInteger(); });
    return reads.join(u'|').toStdString();
}

// The forward-only data set reads its values straight from the query's row; the other
// data set holds them as variants. Every kind of column, Null among them, reads the same
// through both, and so does a field whose type the caller set to a date.
TEST_F(FBFetchTest, BothDataSetsReadEveryKindOfValueAlike)
{
    TXQuery* q = connection->QUpdate();
    q->SetSQL(QStringLiteral(
        "create table KINDS (S smallint, I integer, B bigint, N1 numeric(4,1), N2 numeric(9,2), N3 numeric(15,3), "
        "F float, D double precision, V varchar(20), C char(5), T blob sub_type text, X blob, "
        "TS timestamp, DT date, TM time, BO boolean)"));
    q->ExecSQL();
    q->Commit();
    q->SetSQL(QStringLiteral("insert into KINDS values (-7, 2147483647, 9007199254740993, -12.5, 1234567.25, "
                             "-0.125, 0.5, 2.75, '42', '2.5  ', 'шесть', 'raw', "
                             "'2026-03-04 05:06:07', '2026-03-04', '05:06:07', true)"));
    q->ExecSQL();
    q->SetSQL(QStringLiteral("insert into KINDS (V, C) values ('-3', 'no')"));
    q->ExecSQL();
    q->SetSQL(QStringLiteral("insert into KINDS (S) values (null)"));
    q->ExecSQL();
    q->Commit();

    const QString select = QStringLiteral("select * from KINDS");
    auto* forward = static_cast<TFBDataSetQuery*>(connection->CreateDataset(true, false));
    ASSERT_TRUE(forward->Unidirectional());
    TXQuery* held = connection->CreateDataset(false, false);
    forward->Select(select);
    held->Select(select);
    TDataSet& a = *forward->Dataset();
    TDataSet& b = *held->Dataset();
    ASSERT_EQ(a.FieldCount(), 16);
    ASSERT_EQ(b.FieldCount(), a.FieldCount());
    int rows = 0;
    for (; !a.Eof(); a.Next(), b.Next(), ++rows) {
        ASSERT_FALSE(b.Eof());
        for (int32_t i = 0; i < a.FieldCount(); ++i)
            EXPECT_EQ(FieldReads(a.Fields(i)), FieldReads(b.Fields(i)))
                << "row " << rows << ", " << a.Fields(i).FieldName.toStdString();
        TField& text = a.FieldByName(QStringLiteral("V"));
        const TFieldType type = text.DataType;
        text.DataType = b.FieldByName(QStringLiteral("V")).DataType = ftDate;
        EXPECT_EQ(FieldReads(text), FieldReads(b.FieldByName(QStringLiteral("V"))));
        text.DataType = b.FieldByName(QStringLiteral("V")).DataType = type;
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(b.Eof());
    // Past the end both read Null.
    EXPECT_EQ(FieldReads(a.Fields(1)), "|0|0");
}

// A million rows read one at a time keep the process's size where it was: the data set
// holds no rows. (Under AddressSanitizer, freed memory is held back on purpose, so the
// size says nothing there; the walk is shorter and only its result is checked.)
TEST_F(FBFetchTest, AMillionRowsReadUnidirectionallyKeepMemoryFlat)
{
    const int rows = UnderSanitizer ? 100000 : 1000000;
    TXQuery* dq = connection->CreateDataset(true, false);
    const qint64 before = ResidentBytes();
    ASSERT_GT(before, 0);
    dq->SelectWP(QStringLiteral("select ID, NAME, PRICE from ROWS_OF(:n)"), {rows});
    TDataSet& data = *dq->Dataset();
    qint64 peak = before;
    int count = 0;
    qint64 idSum = 0;
    QString last;
    for (; !data.Eof(); data.Next()) {
        idSum += data.Fields(0).AsInteger();
        last = data.Fields(1).AsString();
        if (++count % 50000 == 0)
            peak = std::max(peak, ResidentBytes());
    }
    peak = std::max(peak, ResidentBytes());
    EXPECT_EQ(count, rows);
    EXPECT_EQ(idSum, qint64(rows) * (rows - 1) / 2);
    EXPECT_EQ(last, QStringLiteral("row %1").arg(rows - 1));
    if (!UnderSanitizer) {
        EXPECT_LT(peak - before, 50LL * 1024 * 1024) << "grew by " << (peak - before) / 1024 << " KB";
    }
}

// The rows of a ROWDATA element arrive whole and in order though a long result is fetched
// ahead on another thread: to the end, up to a limit and on from there, with another
// statement of the connection run in between, and closed half-way.
TEST_F(FBFetchTest, ALongRowdataArrivesWholeAndInOrder)
{
    TXQuery* q = connection->CreateQuery(false);
    const auto expectRows = [](TXMLNode& rowdata, int from, int count) {
        ASSERT_EQ(rowdata.Nodes().Count(), count);
        for (int i = 0; i < count; ++i) {
            const TXMLNode& row = *rowdata.Nodes()[i];
            ASSERT_EQ(row.GetAttr(QStringLiteral("ID")), QString::number(from + i)) << "row " << i;
            ASSERT_EQ(row.GetAttr(QStringLiteral("NAME")), QStringLiteral("row %1").arg(from + i));
        }
    };

    q->Select(QStringLiteral("select ID, NAME from ROWS_OF(20000)"));
    expectRows(*q->AsRowdata(0), 0, 20000);
    EXPECT_TRUE(q->Eof());

    q->Select(QStringLiteral("select ID, NAME from ROWS_OF(12000)"));
    expectRows(*q->AsRowdata(3000), 0, 3000);
    TXQuery* other = connection->CreateQuery(false);
    EXPECT_EQ(other->SelectWP(QStringLiteral("select count(*) from ROWS_OF(:n)"), {10}), QStringLiteral("10"));
    expectRows(*q->AsRowdata(4000), 3000, 4000);
    int next = 7000;
    for (; !q->Eof(); q->Next())
        ASSERT_EQ(q->FieldValues(0), QString::number(next++));
    EXPECT_EQ(next, 12000);

    q->Select(QStringLiteral("select ID, NAME from ROWS_OF(1000000)"));
    expectRows(*q->AsRowdata(2000), 0, 2000);
    q->Close();
    q->Select(QStringLiteral("select ID, NAME from ROWS_OF(3)"));
    expectRows(*q->AsRowdata(0), 0, 3);
}

// A fetch that fails after many rows raises the engine's error to the reader, as a fetch
// of the first rows does, and the query runs again afterwards.
TEST_F(FBFetchTest, AFetchThatFailsLateRaisesItsError)
{
    TXQuery* q = connection->CreateQuery(false);
    q->Select(QStringLiteral("select ID, 1 / (ID - 4000) from ROWS_OF(6000)"));
    try {
        q->AsRowdata(0);
        FAIL() << "the division by zero was not raised";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("divide by zero"))) << error.Message().toStdString();
    }
    EXPECT_TRUE(q->Eof());
    q->Select(QStringLiteral("select ID from ROWS_OF(2)"));
    EXPECT_EQ(q->AsRowdata(0)->Nodes().Count(), 2);
}

} // namespace

} // namespace fb_fetch_test
