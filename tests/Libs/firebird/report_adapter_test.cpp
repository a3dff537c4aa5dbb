// Reports reading rows from an embedded Firebird database through a host's adapter.
#include "html/markup/xml/xml_node.h"
#include "html/reports/support/datapacket_fixture.h"
#include "support/firebird_database.h"
#include "support/firebird_sql_adapter.h"

#include <gtest/gtest.h>

TEST(FirebirdReportAdapter, RunsTheReportsSqlWithItsValuesByPosition)
{
    TTestDatabase db(QStringLiteral(R"(
create table CITIES (ID integer not null primary key, NAME varchar(40), FOUNDED date)^
insert into CITIES values (1, 'Avalon', '1900-01-02')^
insert into CITIES values (2, 'Brightwater', '1850-06-30')^
insert into CITIES values (3, 'Cold Harbour', null)^
)"));
    auto connection = db.Connect();
    TFirebirdSQLAdapter adapter(*connection);

    // A colon-word in a literal takes no value: the one value binds :FROM_ID.
    auto packet = adapter.GetXML(
        QStringLiteral("select ID, NAME, FOUNDED from CITIES where NAME <> ':none' and ID >= :from_id order by ID"), {2});
    ASSERT_TRUE(packet);
    const THtXMLNode* rows = packet->NodebyName(u"ROWDATA");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->Count(), 2);
    EXPECT_EQ(rows->GetNode(0)->GetAttr(u"NAME"), u"Brightwater");
    EXPECT_EQ(rows->GetNode(0)->GetAttr(u"FOUNDED"), u"30.06.1850");
    EXPECT_EQ(rows->GetNode(1)->GetAttr(u"ID"), u"3");
    EXPECT_FALSE(rows->GetNode(1)->HasAttribute(u"FOUNDED")); // NULL writes no attribute
    EXPECT_EQ(adapter.OpenDatasets(), 1u);

    // The next text reopens in place of the last data set; release gives it back.
    packet = adapter.GetXML(QStringLiteral("select count(*) as N from CITIES"), {});
    EXPECT_EQ(packet->NodebyName(u"ROWDATA")->GetNode(0)->GetAttr(u"N"), u"3");
    EXPECT_EQ(adapter.OpenDatasets(), 1u);
    adapter.ReleaseDataset();
    EXPECT_EQ(adapter.OpenDatasets(), 0u);

    EXPECT_ANY_THROW(adapter.GetXML(QStringLiteral("select NOPE from CITIES"), {}));
}

TEST(FirebirdReportAdapter, AMasterDetailReportFromTheDatabase)
{
    TTestDatabase db(QStringLiteral(R"(
create table REGIONS (ID integer not null primary key, NAME varchar(40))^
create table SALES (REGION integer, AMOUNT double precision, NOTE varchar(40))^
insert into REGIONS values (1, 'North')^
insert into REGIONS values (2, 'South')^
insert into SALES values (1, 1234.5, '{{x}}')^
insert into SALES values (1, 10, 'a')^
insert into SALES values (2, 7, 'b')^
)"));
    auto connection = db.Connect();
    TFirebirdSQLAdapter adapter(*connection);
    const TRenderedReport report(
        QStringLiteral("<datapacket class=\"m\"><metadata><fields><field name=\"NAME\"/></fields>"
                       "<sql>select ID, NAME from REGIONS where ID >= :first order by ID</sql></metadata>"
                       "<detail class=\"d\"><metadata><fields><field name=\"AMOUNT\"/><field name=\"NOTE\"/></fields>"
                       "<sql>select AMOUNT, NOTE from SALES where REGION = :id and NOTE <> ':none' order by AMOUNT desc"
                       "</sql></metadata></detail></datapacket>"),
        [&](THtReportDocument& document) {
            document.SQLAdapter = &adapter;
            document.ReportContext->SetAttr(QStringLiteral("first"), QStringLiteral("1"));
        });
    // Each master row, then its own details; SQL floats are formatted, data stays text.
    std::vector<QString> rows;
    for (THTMLNode* table : report.All(QStringLiteral("table")))
        for (THTMLNode* row : report.All(QStringLiteral("tr"), table)) {
            const std::vector<QString> cells = TRenderedReport::Texts(report.All(QStringLiteral("td"), row));
            if (!cells.empty()) // header rows hold th cells
                rows.push_back(table->GetAttr(u"class") + u':' + QStringList(cells.begin(), cells.end()).join(u'/'));
        }
    EXPECT_EQ(rows, (std::vector<QString>{u"m:North"_qs, u"d:1 234.5/{{x}}"_qs, u"d:10/a"_qs, u"m:South"_qs,
                                          u"d:7/b"_qs}));
}
