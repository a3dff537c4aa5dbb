// Reports reading rows from an embedded Firebird database through a host's adapter.
#include "html/markup/xml/xml_node.h"
#include "html/reports/support/datapacket_fixture.h"
#include "support/qstring_print.h"
#include "support/firebird_database.h"
#include "support/firebird_sql_adapter.h"

#include <gtest/gtest.h>

TEST(FirebirdReportAdapter, RunsTheReportsSqlWithItsValuesByPosition)
{
    // SQL literals are year-month-day, while the packet writes dates as day.month.year. City 3 has
    // no date, for the NULL case below.
    TTestDatabase db(QStringLiteral(R"(
create table CITIES (ID integer not null primary key, NAME varchar(40), FOUNDED date)^
insert into CITIES values (1, 'Avalon', '1900-01-02')^
insert into CITIES values (2, 'Brightwater', '1850-06-30')^
insert into CITIES values (3, 'Cold Harbour', null)^
)"));
    auto connection = db.Connect();
    // Declared after the connection it is built on, so it is destroyed first.
    TFirebirdSQLAdapter adapter(*connection);

    // A colon-word in a literal takes no value: the one value binds :FROM_ID.
    auto packet = adapter.GetXML(
        QStringLiteral("select ID, NAME, FOUNDED from CITIES where NAME <> ':none' and ID >= :from_id order by ID"), {2});
    ASSERT_TRUE(packet);
    const THtXMLNode* rows = packet->NodebyName(u"ROWDATA");
    ASSERT_TRUE(rows);
    // The value 2 was bound to :from_id, so cities 2 and 3 remain, in that order. Had ':none'
    // taken it, :from_id would have had no value.
    ASSERT_EQ(rows->Count(), 2);
    EXPECT_EQ(rows->GetNode(0)->GetAttr(u"NAME"), u"Brightwater");
    EXPECT_EQ(rows->GetNode(0)->GetAttr(u"FOUNDED"), u"30.06.1850");
    EXPECT_EQ(rows->GetNode(1)->GetAttr(u"ID"), u"3");
    EXPECT_FALSE(rows->GetNode(1)->HasAttribute(u"FOUNDED")); // NULL writes no attribute
    EXPECT_EQ(adapter.OpenDatasets(), 1u);

    // The next text reopens in place of the last data set; release gives it back.
    packet = adapter.GetXML(QStringLiteral("select count(*) as N from CITIES"), {});
    // The alias N in the SQL is what names the attribute read here.
    EXPECT_EQ(packet->NodebyName(u"ROWDATA")->GetNode(0)->GetAttr(u"N"), u"3");
    EXPECT_EQ(adapter.OpenDatasets(), 1u);
    adapter.ReleaseDataset();
    EXPECT_EQ(adapter.OpenDatasets(), 0u);

    // An unknown column must reach the caller as an exception. Any type is accepted, so the test
    // does not fix which one.
    EXPECT_ANY_THROW(adapter.GetXML(QStringLiteral("select NOPE from CITIES"), {}));
}

TEST(FirebirdReportAdapter, AMasterDetailReportFromTheDatabase)
{
    // One note is '{{x}}', which looks like template markup. It must come out of the report
    // unchanged, as plain data.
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
    // The two statements take their parameters from different places: :first from the report's
    // context and :id from the master row whose details are being read. The quoted ':none' is
    // again text and takes no value.
    const TRenderedReport report(
        QStringLiteral("<datapacket class=\"m\"><metadata><fields><field name=\"NAME\"/></fields>"
                       "<sql>select ID, NAME from REGIONS where ID >= :first order by ID</sql></metadata>"
                       "<detail class=\"d\"><metadata><fields><field name=\"AMOUNT\"/><field name=\"NOTE\"/></fields>"
                       "<sql>select AMOUNT, NOTE from SALES where REGION = :id and NOTE <> ':none' order by AMOUNT desc"
                       "</sql></metadata></detail></datapacket>"),
        [&](THtReportDocument& document) {
            document.SQLAdapter = &adapter;
            // With 1 as the lower bound both regions pass the filter.
            document.ReportContext->SetAttr(QStringLiteral("first"), QStringLiteral("1"));
        });
    // Each master row, then its own details; SQL floats are formatted, data stays text.
    std::vector<QString> rows;
    // Flattens the report to one string per data row, the table's class followed by the cell
    // texts, so that the order of master and detail rows can be compared at once.
    for (THTMLNode* table : report.All(QStringLiteral("table")))
        for (THTMLNode* row : report.All(QStringLiteral("tr"), table)) {
            const std::vector<QString> cells = TRenderedReport::Texts(report.All(QStringLiteral("td"), row));
            if (!cells.empty()) // header rows hold th cells
                rows.push_back(table->GetAttr(u"class") + u':' + QStringList(cells.begin(), cells.end()).join(u'/'));
        }
    // North's details come by falling amount, 1234.5 before 10. The larger one is shown with a
    // space between the thousands, and 10 gets no decimals. South follows with its single sale.
    EXPECT_EQ(rows, (std::vector<QString>{u"m:North"_qs, u"d:1 234.5/{{x}}"_qs, u"d:10/a"_qs, u"m:South"_qs,
                                          u"d:7/b"_qs}));
}

// Group rows and an empty result from the database: a group row shows the group's value
// only, and a cross-tab over no rows shows its generated columns, never the placeholder.
TEST(FirebirdReportAdapter, GroupRowsAndAnEmptyCrossTabFromTheDatabase)
{
    // North has two sales and South one, enough to show a sum over several rows and a total that
    // starts again for the next group.
    TTestDatabase db(QStringLiteral(R"(
create table SALES (REGION varchar(10), YR integer, AMOUNT double precision)^
insert into SALES values ('North', 2013, 5)^
insert into SALES values ('North', 2014, 7)^
insert into SALES values ('South', 2013, 1)^
)"));
    auto connection = db.Connect();
    TFirebirdSQLAdapter adapter(*connection);
    // Both reports below need only the adapter, so they share this setup. It holds the adapter by
    // reference and is used only within this test.
    const auto prepare = [&](THtReportDocument& document) { document.SQLAdapter = &adapter; };

    // Sorting by REGION keeps each group's rows together, and sorting by AMOUNT after it fixes the
    // order of the rows inside the group.
    const TRenderedReport grouped(
        QStringLiteral("<datapacket><metadata group=\"REGION\"><fields><field name=\"REGION\"/>"
                       "<field name=\"AMOUNT\" total=\"sum\"/></fields>"
                       "<sql>select REGION, AMOUNT from SALES order by REGION, AMOUNT</sql></metadata></datapacket>"),
        prepare);
    std::vector<QString> body;
    // Only rows of the table's body are read, so the header does not appear in the list.
    for (THTMLNode* row : grouped.All(QStringLiteral("tr"), grouped.All(QStringLiteral("tbody")).at(0))) {
        const std::vector<QString> cells = TRenderedReport::Texts(grouped.All(QStringLiteral("td"), row));
        body.push_back(row->GetAttr(u"class") + u':' + QStringList(cells.begin(), cells.end()).join(u'/'));
    }
    // A group row has the region and an empty second cell, hence "North/". Its data rows alternate
    // between even and odd, starting at even again for South. The total row leaves the first cell
    // empty and sums the group: 5 + 7 is 12 for North, 1 for South.
    EXPECT_EQ(body, (std::vector<QString>{u"group:North/"_qs, u"even:North/5"_qs, u"odd:North/7"_qs,
                                          u"total:/12"_qs, u"group:South/"_qs, u"even:South/1"_qs, u"total:/1"_qs}));

    // No sale is in 'West', so the query gives columns but no rows and there are no years to make
    // columns from. VALUE is a reserved word in Firebird and has to be quoted to serve as an
    // alias.
    const TRenderedReport empty(
        QStringLiteral("<datapacket><metadata transform=\"YR\"><fields><field name=\"REGION\" total=\"Total\"/>"
                       "<field name=\"*\"/></fields><sql>select REGION, YR, YR as FIELD, AMOUNT as \"VALUE\" from SALES "
                       "where REGION = 'West'</sql></metadata></datapacket>"),
        prepare);
    const std::vector<QString> header = TRenderedReport::Texts(empty.All(QStringLiteral("th")));
    // What remains is the REGION column and the total; neither a year nor "*" may appear.
    EXPECT_EQ(header, (std::vector<QString>{u"REGION"_qs, u"Total"_qs}));
    const auto foot = empty.All(QStringLiteral("tr"), empty.All(QStringLiteral("tfoot")).at(0));
    ASSERT_EQ(foot.size(), 1u);
    // With nothing to add up the total cell is empty, not 0.
    EXPECT_EQ(TRenderedReport::Texts(empty.All(QStringLiteral("td"), foot[0])),
              (std::vector<QString>{u"Total"_qs, u""_qs}));
}

// A report over one month of sales: the pie's SQL takes the report's parameter as the
// table's does, and a DATE column takes its field's format as a TIMESTAMP column does.
TEST(FirebirdReportAdapter, ChartsTakeTheReportsParametersAndDatesTheirFormat)
{
    // The April sale of 100 is there to be filtered out. If the chart ignored the month, North
    // would have 105 of 120 and the shares checked below would be wrong.
    TTestDatabase db(QStringLiteral(R"(
create table SALES (REGION varchar(10), SALE_DATE date, SOLD_AT timestamp, AMOUNT double precision)^
insert into SALES values ('North', '2024-03-01', '2024-03-01 10:00:00', 5)^
insert into SALES values ('South', '2024-03-02', '2024-03-02 11:30:00', 15)^
insert into SALES values ('North', '2024-04-01', '2024-04-01 12:00:00', 100)^
)"));
    auto connection = db.Connect();
    TFirebirdSQLAdapter adapter(*connection);
    // The chart and the table each have their own SQL, and both name :month. In the formats mm is
    // the month and nn the minutes.
    const TRenderedReport report(
        QStringLiteral("<chart width=600 height=300><series><p type=pie x=REGION y=AMOUNT/></series>"
                       "<sql>select REGION, sum(AMOUNT) as AMOUNT from SALES where extract(month from SALE_DATE) = :month "
                       "group by REGION order by REGION</sql></chart>"
                       "<datapacket><metadata><fields><field name=\"SALE_DATE\" format=\"yyyy-mm-dd\"/>"
                       "<field name=\"SOLD_AT\" format=\"yyyy-mm-dd hh:nn\"/></fields>"
                       "<sql>select SALE_DATE, SOLD_AT from SALES where extract(month from SALE_DATE) = :month "
                       "order by SALE_DATE</sql></metadata></datapacket>"),
        [&](THtReportDocument& document) {
            document.SQLAdapter = &adapter;
            // Set once as text, the value serves both statements, where it is compared with the
            // number that extract returns.
            document.ReportContext->SetAttr(QStringLiteral("month"), QStringLiteral("3"));
        });
    // March holds 5 for North and 15 for South, 20 together: 5 / 20 is 25% and 15 / 20 is 75%.
    EXPECT_TRUE(report.Text.contains(u">North - 25%</text>"_qs)) << report.Text.toStdString();
    EXPECT_TRUE(report.Text.contains(u">South - 75%</text>"_qs));
    // Two cells for each March row, in date order. The DATE column follows its format just as the
    // TIMESTAMP does, and the latter drops its seconds because the format has none.
    EXPECT_EQ(TRenderedReport::Texts(report.All(QStringLiteral("td"))),
              (std::vector<QString>{u"2024-03-01"_qs, u"2024-03-01 10:00"_qs, u"2024-03-02"_qs, u"2024-03-02 11:30"_qs}));
}
