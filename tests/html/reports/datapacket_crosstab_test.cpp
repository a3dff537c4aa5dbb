/*
 * Checks how a packet with a transform attribute folds several source rows into one table row with
 * generated columns, and how total rows are placed and formatted. Packet() puts the XML together
 * from field, row, attribute and extra text; TRenderedReport renders it and hands back nodes,
 * which Cells and HeaderRows flatten into short strings so that one comparison covers a row. Two
 * tests drive TDatapacketProcessor directly: Parse has to come first, since it fills the Fields
 * and Rows they read or raises the error they expect.
 */
#include "support/datapacket_fixture.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_processor.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<QString>;

// Each cell of the element as field=text.
Texts Cells(const TRenderedReport& Report, THTMLNode* Under)
{
    // The field name stays in the text so that a shifted or missing column shows up as well as a
    // wrong value; a cell without content reads "F2=".
    Texts cells;
    for (THTMLNode* cell : Report.All(QStringLiteral("td"), Under))
        cells.push_back(cell->GetAttr(u"field") + u'=' + cell->InnerText());
    return cells;
}

// A header cell becomes its caption, then /colspan and ^rowspan where it has them: "K^2 2023/2" is
// a K cell two rows high beside a 2023 cell two columns wide. Without a thead, at(0) throws and
// the test fails.
Texts HeaderRows(const TRenderedReport& Report)
{
    Texts rows;
    for (THTMLNode* row : Report.All(QStringLiteral("tr"), Report.All(QStringLiteral("thead")).at(0))) {
        QString text;
        for (THTMLNode* cell : Report.All(QStringLiteral("th"), row)) {
            text += cell->InnerText();
            if (!cell->GetAttr(u"colspan").isEmpty())
                text += u'/' + cell->GetAttr(u"colspan");
            if (!cell->GetAttr(u"rowspan").isEmpty())
                text += u'^' + cell->GetAttr(u"rowspan");
            text += u' ';
        }
        // Removes the blank that the loop puts after the last cell.
        rows.push_back(text.trimmed());
    }
    return rows;
}

} // namespace

TEST(DatapacketCrossTab, RangeFoldsRowsIntoNumberedColumns)
{
    // Source rows with the same K fold into one row: FIELD picks the column and VALUE fills it.
    // K=1 gets 5 in F1 and 2 in F3, and FTOTAL adds them up to 7.
    TRenderedReport report(Packet(QStringLiteral("<field name=\"K\"/><field name=\"*\" align=\"right\"/>"),
                                  QStringLiteral("<r K=\"1\" FIELD=\"1\" VALUE=\"5\"/><r K=\"1\" FIELD=\"3\" VALUE=\"2\"/>"
                                                 "<r K=\"2\" FIELD=\"2\" VALUE=\"1,5\"/><r K=\"2\" FIELD=\"9\" VALUE=\"4\"/>"),
                                  QStringLiteral("transform=\"1-3\"")));
    // K has no total word here, so the column of row totals is captioned with its own name; where
    // K has one, that word becomes the caption.
    EXPECT_EQ(HeaderRows(report), (Texts{u"K 1 2 3 FTOTAL"_qs}));
    const auto rows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    ASSERT_EQ(rows.size(), 2u);
    // No source row fills F2 for K=1, so the cell is there but empty. In the next row "1,5" keeps
    // its comma in the cell, while the total reads it as a number and writes 1.5; with the FIELD 9
    // value added it would be 5.5.
    EXPECT_EQ(Cells(report, rows[0]), (Texts{u"K=1"_qs, u"F1=5"_qs, u"F2="_qs, u"F3=2"_qs, u"FTOTAL=7"_qs}));
    // A FIELD outside the range makes no column and stays out of the row's total.
    EXPECT_EQ(Cells(report, rows[1]), (Texts{u"K=2"_qs, u"F1="_qs, u"F2=1,5"_qs, u"F3="_qs, u"FTOTAL=1.5"_qs}));
    // The packet gives no ROW, so this is the zero-based position among the two folded rows, not
    // among the four source rows.
    EXPECT_EQ(rows[1]->GetAttr(u"row"), u"1"_qs);
    // The generated columns are copies of the "*" field, typed as numbers.
    EXPECT_EQ(report.All(QStringLiteral("td"), rows[0]).at(2)->GetAttr(u"align"), u"right"_qs);
    EXPECT_EQ(report.All(QStringLiteral("td"), rows[0]).at(2)->GetAttr(u"class"), u"float"_qs);
    EXPECT_EQ(report.All(QStringLiteral("td"), rows[0]).at(4)->GetAttr(u"class"), u"total float"_qs);
}

TEST(DatapacketCrossTab, PivotColumnsWeightTheirValuesAndGroupTheHeader)
{
    // A column's number comes from the positions of the row's pivot values, the first pivot
    // weighing more. Q has two values, so Y=2024 with Q=2 gives 1 * 2 + 1 = F3, and Y=2023 with
    // Q=2 gives F1. The values are put in ascending order, although the first row brings 2024. The
    // blank after the comma in "Y, Q" is not part of the name.
    TRenderedReport report(
        Packet(QStringLiteral("<field name=\"K\" total=\"All\"/><field name=\"*\" total=\"sum\"/>"),
               QStringLiteral("<r K=\"1\" Y=\"2024\" Q=\"2\" VALUE=\"20\"/><r K=\"1\" Y=\"2023\" Q=\"1\" VALUE=\"10\"/>"
                              "<r K=\"2\" Y=\"2023\" Q=\"2\" VALUE=\"5\"/>"),
               QStringLiteral("transform=\"Y, Q\"")));
    // A cell of the first pivot spans the two Q columns below it; K and the row total have no
    // second level and reach down both header rows. The pair 2024 and 1 gets its column although
    // no row has it.
    EXPECT_EQ(HeaderRows(report), (Texts{u"K^2 2023/2 2024/2 All^2"_qs, u"1 2 1 2"_qs}));
    const auto body = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(Cells(report, body[0]), (Texts{u"K=1"_qs, u"F0=10"_qs, u"F1="_qs, u"F2="_qs, u"F3=20"_qs, u"FTOTAL=30"_qs}));
    EXPECT_EQ(Cells(report, body[1]), (Texts{u"K=2"_qs, u"F0="_qs, u"F1=5"_qs, u"F2="_qs, u"F3="_qs, u"FTOTAL=5"_qs}));
    // The generated columns keep the "*" field's total word.
    const auto foot = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tfoot")).at(0));
    // The foot adds up the folded columns, 30 + 5 = 35 for FTOTAL. F2 sums to zero and shows as an
    // empty cell.
    ASSERT_EQ(foot.size(), 1u);
    EXPECT_EQ(Cells(report, foot[0]),
              (Texts{u"K=All"_qs, u"F0=10"_qs, u"F1=5"_qs, u"F2="_qs, u"F3=20"_qs, u"FTOTAL=35"_qs}));
}

TEST(DatapacketCrossTab, ManyPivotColumnsAndBlankCaptions)
{
    // Twelve pivot columns of two values each: 4,096 generated columns.
    QString first, last, names;
    // The first row has "a" in all twelve pivots and the second has "b", which marks both ends of
    // the numbering: position 0 throughout gives F0, position 1 throughout gives 2^12 - 1 = F4095.
    for (int i = 0; i < 12; ++i) {
        names += QStringLiteral("P%1,").arg(i);
        first += QStringLiteral(" P%1=\"a\"").arg(i);
        last += QStringLiteral(" P%1=\"b\"").arg(i);
    }
    // Drops the comma after the last name, which would leave an empty thirteenth name in the
    // transform.
    names.chop(1);
    THtReportDocument document;
    TDatapacketProcessor processor;
    processor.Parse(&document, Packet(QStringLiteral("<field name=\"K\"/><field name=\"*\"/>"),
                                      QStringLiteral("<r K=\"1\" VALUE=\"1\"%1/><r K=\"1\" VALUE=\"2\"%2/>").arg(first, last),
                                      QStringLiteral("transform=\"%1\"").arg(names)));
    // K comes first, then the generated fields, then FTOTAL, so F0 is node 1 and F4095 is node
    // 4096.
    ASSERT_EQ(processor.Fields->Count(), 1 + 4096 + 1);
    EXPECT_EQ(processor.Fields->GetNode(4096)->GetAttr(u"name"), u"F4095"_qs);
    EXPECT_EQ(processor.Fields->GetNode(4096)->GetAttr(u"caption"), u"b|b|b|b|b|b|b|b|b|b|b|b"_qs);
    ASSERT_EQ(processor.Rows->Count(), 1);
    const THtXMLNode* row = processor.Rows->GetNode(0);
    // Both source rows have K=1 and fold into this one row, so FTOTAL is 1 + 2.
    EXPECT_EQ(row->GetAttr(u"F0"), u"1"_qs);
    EXPECT_EQ(row->GetAttr(u"F4095"), u"2"_qs);
    EXPECT_EQ(row->GetAttr(u"FTOTAL"), u"3"_qs);

    // A pivot column whose only value is empty gets a one-blank caption.
    TDatapacketProcessor blank;
    blank.Parse(&document, Packet(QStringLiteral("<field name=\"K\"/><field name=\"*\"/>"),
                                  QStringLiteral("<r K=\"1\" VALUE=\"1\"/>"), QStringLiteral("transform=\"P\"")));
    // The row has no attribute P, which counts as one empty value: K, one generated column and
    // FTOTAL make three fields.
    ASSERT_EQ(blank.Fields->Count(), 3);
    EXPECT_EQ(blank.Fields->GetNode(1)->GetAttr(u"caption"), u" "_qs);
}

TEST(DatapacketCrossTab, BadAndOversizedTransforms)
{
    const QString fields = QStringLiteral("<field name=\"K\"/><field name=\"*\"/>");
    // 101 values of A and 100 of B make 101 * 100 = 10100 columns, although the 101 rows fill just
    // 101 of them: the limit applies to the product, not to the columns in use.
    QString wide;
    for (int i = 0; i < 101; ++i)
        wide += QStringLiteral("<r K=\"1\" A=\"%1\" B=\"%2\" VALUE=\"1\"/>").arg(i).arg(i % 100);
    struct Case
    {
        QString Transform;
        QString Rows;
        QString Error;
    };
    // Both ends of a range have to be whole numbers, and the message quotes the end that is not,
    // be it "a" or the empty text after "1-". The limit is inclusive: 1-10000 passes, with FTOTAL
    // not counted.
    const Case cases[] = {
        {u"a-3"_qs, u"<r K=\"1\"/>"_qs, u"'a' is not a valid integer value"_qs},
        {u"1-"_qs, u"<r K=\"1\"/>"_qs, u"'' is not a valid integer value"_qs},
        {u"1-1000000000"_qs, u"<r K=\"1\"/>"_qs,
         u"A cross-tab of 1000000000 columns exceeds the limit of 10000 columns"_qs},
        {u"A,B"_qs, wide, u"A cross-tab of 10100 columns exceeds the limit of 10000 columns"_qs},
        {u"1-10000"_qs, u"<r K=\"1\"/>"_qs, u"(no error)"_qs},
    };
    for (const Case& c : cases) {
        // Parse itself raises the error, before any rendering. Each case gets its own document and
        // processor, so a parse that stopped halfway leaves nothing behind for the next one.
        THtReportDocument document;
        TDatapacketProcessor processor;
        EXPECT_EQ(ErrorText([&] { processor.Parse(&document, Packet(fields, c.Rows, u"transform=\""_qs + c.Transform + u'"')); }),
                  c.Error)
            << c.Transform.toStdString();
    }

    // B below A makes no numbered columns, only the row total.
    TRenderedReport report(Packet(fields, QStringLiteral("<r K=\"1\" FIELD=\"1\" VALUE=\"5\"/>"),
                                  QStringLiteral("transform=\"3-1\"")));
    EXPECT_EQ(HeaderRows(report), (Texts{u"K FTOTAL"_qs}));
}

TEST(DatapacketTotals, TotalRowsInTheFootAndGroupTotalsInTheBody)
{
    // format shapes the data cells and total_format the totals, hence 1.0 beside 3.00. Group a
    // adds 1 + 2 and group b has a single 3, so both group totals read 3.00.
    TRenderedReport report(
        Packet(QStringLiteral("<field name=\"G\" total=\"Total\"/>"
                              "<field name=\"V\" total=\"sum\" total_format=\"0.00\" format=\"0.0\"/>"),
               QStringLiteral("<r G=\"a\" V=\"1\"/><r G=\"a\" V=\"2\"/><r G=\"b\" V=\"3\"/>"),
               QStringLiteral("group=\"G\" alltotals=\"true\"")));
    Texts body;
    for (THTMLNode* row : report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0)))
        body.push_back(row->GetAttr(u"class") + u':' + row->InnerText());
    // A group row shows the group's value; the totalled column stays empty there.
    EXPECT_EQ(body, (Texts{u"group:a"_qs, u":a1.0"_qs, u":a2.0"_qs, u"total:Total3.00"_qs, u"group:b"_qs, u":b3.0"_qs,
                           u"total:Total3.00"_qs}));
    // Group totals stay in the body below their group; the whole-set row that alltotals asks for
    // is the one that goes to the foot.
    const auto foot = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tfoot")).at(0));
    ASSERT_EQ(foot.size(), 1u);
    EXPECT_EQ(foot[0]->GetAttr(u"class"), u"total_all"_qs);
    EXPECT_EQ(Cells(report, foot[0]), (Texts{u"G=Total"_qs, u"V=6.00"_qs}));
}

TEST(DatapacketTotals, DetailRowsGetTheirTotalsAndColumnsOncePerMasterRow)
{
    // Both master rows show this same detail packet. Its generated columns and total rows must not
    // be added again for the second one, or the counts below would grow.
    const QString detail = QStringLiteral(
        "<detail><metadata transform=\"1-2\"><fields><field name=\"K\" total=\"T\"/><field name=\"*\" total=\"sum\"/>"
        "</fields></metadata><rowdata><r K=\"x\" FIELD=\"1\" VALUE=\"5\"/><r K=\"x\" FIELD=\"2\" VALUE=\"3\"/>"
        "</rowdata></detail>");
    TRenderedReport report(Packet(QStringLiteral("<field name=\"ID\"/>"), QStringLiteral("<r ID=\"1\"/><r ID=\"2\"/>"),
                                  QString(), detail));
    // All() without a start node searches the whole report, nested tables included. The last cell
    // of a detail's total row is FTOTAL, 5 + 3 = 8.
    Texts totals;
    for (THTMLNode* row : report.All(QStringLiteral("tr")))
        if (row->GetAttr(u"class").startsWith(u"total"))
            totals.push_back(Cells(report, row).back());
    EXPECT_EQ(totals, (Texts{u"FTOTAL=8"_qs, u"FTOTAL=8"_qs}));
    Texts firstCells;
    // Skipping ID and the cells without a field attribute leaves the cells of the two detail
    // tables.
    for (THTMLNode* cell : report.All(QStringLiteral("td")))
        if (!cell->GetAttr(u"field").isEmpty() && cell->GetAttr(u"field") != u"ID")
            firstCells.push_back(cell->GetAttr(u"field"));
    EXPECT_EQ(firstCells.size(), 2u * 2u * 4u); // K F1 F2 FTOTAL, a row and a total row per master row
}

// An empty rowdata shows the columns a packet with rows shows, never the "*"
// placeholder, and its total rows: labels stay, a sum of zero under total_format shows
// as zero and a count of zero without one is written by "#.##" as an empty cell, as they
// are with rows.
TEST(DatapacketTotals, AnEmptyRowdataHidesThePlaceholderAndTotalsZero)
{
    // A range names its columns by itself, so 1 to 3 appear without rows. Pivot columns come from
    // values found in the rows, so the second packet is left with K and the row total.
    TRenderedReport range(Packet(QStringLiteral("<field name=\"K\" total=\"Total\"/><field name=\"*\"/>"), QString(),
                                 QStringLiteral("transform=\"1-3\"")));
    EXPECT_EQ(HeaderRows(range), (Texts{u"K 1 2 3 Total"_qs}));
    TRenderedReport columns(Packet(QStringLiteral("<field name=\"K\"/><field name=\"*\"/>"), QString(),
                                   QStringLiteral("transform=\"YEAR\"")));
    EXPECT_EQ(HeaderRows(columns), (Texts{u"K FTOTAL"_qs}));

    TRenderedReport totals(
        Packet(QStringLiteral("<field name=\"G\" total=\"Total\"/><field name=\"V\" total=\"sum\" total_format=\"0.00\"/>"
                              "<field name=\"N\" total=\"count(*)\"/>"),
               QString(), QStringLiteral("alltotals=\"true\"")));
    const auto foot = totals.All(QStringLiteral("tr"), totals.All(QStringLiteral("tfoot")).at(0));
    // Without groups, alltotals adds its row after the plain total row, and both stand in the
    // foot.
    ASSERT_EQ(foot.size(), 2u);
    EXPECT_EQ(Cells(totals, foot[0]), (Texts{u"G=Total"_qs, u"V=0.00"_qs, u"N="_qs}));
    EXPECT_EQ(foot[1]->GetAttr(u"class"), u"total_all"_qs);
    // Grouped, there is no group to total.
    TRenderedReport grouped(Packet(QStringLiteral("<field name=\"G\" total=\"Total\"/><field name=\"V\" total=\"sum\"/>"),
                                   QString(), QStringLiteral("group=\"G\"")));
    EXPECT_TRUE(grouped.All(QStringLiteral("tr"), grouped.All(QStringLiteral("tbody")).at(0)).empty());
}

// total_format formats the total itself, not its "#.##" text: a zero total shows as zero
// and no digit is rounded away before the format sees it. Without total_format a total
// still reads "#.##".
TEST(DatapacketTotals, TotalFormatFormatsTheUnroundedTotal)
{
    // Without total_format the total is first written under "#.##", and a format attribute then
    // works on that text: 1.234 + 1.234 = 2.468 becomes 2.47 and, under "0.000", 2.470.
    // total_format="0.000" sees the number itself and gives 2.468.
    const struct
    {
        const char* Values[2];
        const char* Attributes;
        const char* Shown;
    } cases[] = {
        {{"5", "-5"}, "total_format=\"0.00\"", "0.00"},
        {{"0.004", "0.004"}, "total_format=\"0.000\"", "0.008"},
        {{"1.234", "1.234"}, "total_format=\"0.000\"", "2.468"},
        {{"-1234.5", "0.25"}, "total_format=\"# ### ##0.00\"", "-1 234.25"},
        {{"5", "-5"}, "", ""},
        {{"1.234", "1.234"}, "", "2.47"},
        {{"1.234", "1.234"}, "format=\"0.000\"", "2.470"},
    };
    for (const auto& c : cases) {
        const TRenderedReport report(
            Packet(QStringLiteral("<field name=\"V\" total=\"sum\" %1/>").arg(QLatin1String(c.Attributes)),
                   QStringLiteral("<r V=\"%1\"/><r V=\"%2\"/>").arg(QLatin1String(c.Values[0]), QLatin1String(c.Values[1]))));
        const auto foot = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tfoot")).at(0));
        ASSERT_EQ(foot.size(), 1u) << c.Attributes;
        EXPECT_EQ(Cells(report, foot[0]), (Texts{u"V="_qs + QLatin1String(c.Shown)})) << c.Values[0] << ' ' << c.Attributes;
    }
}
