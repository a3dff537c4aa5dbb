/*
 * Checks the table a packet renders to: header cells with their spans, widths and sort links, and
 * data cells with formats, templates, merged rows and value attributes. Nodes are picked in
 * document order, so an index such as cells[3] depends on how many fields a row has. A missing
 * attribute reads as an empty string, which the expectations use to show that a span or width was
 * not written. Formats are also tested without a report, by calling FormatDatapacketValue.
 */
#include "support/datapacket_fixture.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_format.h"

#include <gtest/gtest.h>

namespace {

// A bar splits a caption into levels: A and B share the level "Sales" and get one cell above their
// own, while C has a single level. Only A has a width.
const QString kSalesFields = QStringLiteral("<field name=\"A\" caption=\"Sales|Q1\" width=\"40\"/>"
                                            "<field name=\"B\" caption=\"Sales|Q2\"/>"
                                            "<field name=\"C\" caption=\"Region\"/>");

// A node without the attribute adds an empty string, so the result matches Nodes index by index.
std::vector<QString> Attributes(const std::vector<THTMLNode*>& Nodes, const char16_t* Name)
{
    std::vector<QString> values;
    for (THTMLNode* node : Nodes)
        values.push_back(node->GetAttr(Name));
    return values;
}

using Texts = std::vector<QString>;

} // namespace

TEST(DatapacketHeader, GroupedCaptionsSpanColumnsAndRows)
{
    TRenderedReport report(Packet(kSalesFields, QStringLiteral("<r A=\"1\" B=\"2\" C=\"x\"/>")));
    const auto headerRows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("thead")).at(0));
    ASSERT_EQ(headerRows.size(), 2u);
    const auto top = report.All(QStringLiteral("th"), headerRows[0]);
    EXPECT_EQ(TRenderedReport::Texts(top), (Texts{u"Sales"_qs, u"Region"_qs}));
    // Sales covers the columns A and B; Region has nothing below it and covers both header rows. A
    // span of one is not written.
    EXPECT_EQ(Attributes(top, u"colspan"), (Texts{u"2"_qs, QString()}));
    EXPECT_EQ(Attributes(top, u"rowspan"), (Texts{QString(), u"2"_qs}));
    // A cell above several columns carries the name of the first of them, here A for Sales.
    EXPECT_EQ(Attributes(top, u"field"), (Texts{u"A"_qs, u"C"_qs}));
    const auto bottom = report.All(QStringLiteral("th"), headerRows[1]);
    EXPECT_EQ(TRenderedReport::Texts(bottom), (Texts{u"Q1"_qs, u"Q2"_qs}));
    EXPECT_EQ(Attributes(bottom, u"width"), (Texts{u"40"_qs, QString()}));
    // The header's own cells carry the widths; the body's do not.
    EXPECT_TRUE(report.All(QStringLiteral("td")).at(0)->GetAttr(u"width").isEmpty());
}

TEST(DatapacketHeader, SortLinksAndHeaderTemplates)
{
    // B has no caption, so its name serves as {{value}}. Its template replaces the whole th, so
    // the sort link that autosort gives A does not appear there.
    const QString fields = QStringLiteral("<field name=\"A\" caption=\"One\"/>"
                                          "<field name=\"B\"><template-header><th class=\"h\">[{{value}}]</th>"
                                          "</template-header></field>");
    TRenderedReport report(Packet(fields, QStringLiteral("<r A=\"1\"/>"), QStringLiteral("autosort=\"true\"")));
    EXPECT_TRUE(report.Text.contains(
        u"<th field=\"A\"><a onclick=\"this.parent.parent.parent.SortColumn:=this.parent.Col;\">One</a></th>"_qs))
        << report.Text.toStdString();
    EXPECT_TRUE(report.Text.contains(u"<th class=\"h\">[B]</th>"_qs)) << report.Text.toStdString();
}

TEST(DatapacketHeader, NoHeaderPutsWidthsOnTheFirstRowOnly)
{
    TRenderedReport report(Packet(kSalesFields, QStringLiteral("<r A=\"1\"/><r A=\"2\"/>"),
                                  QStringLiteral("header=\"false\"")));
    EXPECT_TRUE(report.All(QStringLiteral("th")).empty());
    const auto cells = report.All(QStringLiteral("td"));
    // Two rows of three fields: B and C get cells although the rows have no such attributes, so
    // cells[3] is A in the second row.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0]->GetAttr(u"width"), u"40"_qs);
    EXPECT_TRUE(cells[3]->GetAttr(u"width").isEmpty());
}

TEST(DatapacketFormat, ValuesUnderEachKindOfFormat)
{
    struct Case
    {
        const char16_t* Value;
        const char16_t* Format;
        const char16_t* Expected;
    };
    // Text that does not fit the kind of format comes back unchanged. Numbers may have a decimal
    // comma and blanks around them. mmm counts total minutes, so 1:30 is 60 + 30 = 90, and hhh
    // does not wrap at 24. A plain number under a date format counts days, its fraction being the
    // time of day: .5 is 12:00.
    const Case cases[] = {
        {u"1234567.5", u"# ### ### ##0.##", u"1 234 567.5"},
        {u" 1234567,5 ", u"# ### ### ##0.##", u"1 234 567.5"},
        {u"-40.5", u"# ### ##0.00", u"-40.50"}, // no blank after the minus
        {u"1:30", u"mmm", u"90"},
        {u"30:00:00", u"hhh:nn:ss", u"30:00:00"},
        {u"05.03.2024 14:07:09", u"yyyy-mm-dd hh:nn", u"2024-03-05 14:07"},
        {u"45356.5", u"yyyy-mm-dd hh:nn", u"2024-03-05 12:00"},
        {u"abc", u"0.00", u"abc"},
        {u"01.02.2024", u"yyyy-mm-dd", u"2024-02-01"}, // a date without a time, as DATE columns give it
        {u" 29.02.2024 ", u"d mmm yyyy", u"29 Feb 2024"},
        {u"01.02.2024", u"0.00", u"01.02.2024"},       // no number
        {u"31.02.2024", u"yyyy-mm-dd", u"31.02.2024"}, // no date
        {u"99.99.2024 25:00:00", u"yyyy", u"99.99.2024 25:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDatapacketValue(QString::fromUtf16(c.Value), QString::fromUtf16(c.Format)),
                  QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Value).toStdString();
}

TEST(DatapacketCells, EmptyTemplatesClassesAndStyle)
{
    // In P's template # is the formatted value and @qty@ another attribute of the row, found
    // although the row spells it QTY. In T's template {{-index}} counts the rows from 1, and
    // {{detail}} is empty in a packet without details.
    const QString fields =
        QStringLiteral("<field name=\"N\" empty=\"-\" format=\"0.00\"/>"
                       "<field name=\"P\" format=\"mmm\" template=\"&lt;b&gt;#&lt;/b&gt; @qty@\" class=\"c\" type=\"float\""
                       " align=\"right\" style=\"color: red\"/>"
                       "<field name=\"T\"><template-cell><![CDATA[<i>{{T}}</i>{{-index}}/{{detail}}]]></template-cell>"
                       "</field>");
    TRenderedReport report(
        Packet(fields, QStringLiteral("<r N=\"0\" P=\"1:30\" QTY=\"7\" P_CLASS=\"hot\" T=\"x\"/><r N=\" \" QTY=\"8\" T=\"y\"/>")));
    const auto cells = report.All(QStringLiteral("td"));
    ASSERT_EQ(cells.size(), 6u);
    // N shows its empty text for "0" as well as for a blank. The second row has no P, so # becomes
    // nothing and the rest of the template leaves " 8".
    EXPECT_EQ(TRenderedReport::Texts(cells), (Texts{u"-"_qs, u"90 7"_qs, u"x1/"_qs, u"-"_qs, u" 8"_qs, u"y2/"_qs}));
    const THTMLNode* priced = cells[1];
    // The field's class comes first, then the row's P_CLASS, then the field's type; the second row
    // has no P_CLASS and keeps the other two.
    EXPECT_EQ(priced->GetAttr(u"class"), u"c hot float"_qs);
    EXPECT_EQ(priced->GetAttr(u"align"), u"right"_qs);
    EXPECT_EQ(priced->GetAttr(u"style"), u"color: red"_qs);
    // The attribute holds the value after format and template, markup included, whereas the inner
    // text of the cell is "90 7".
    EXPECT_EQ(priced->GetAttr(u"value"), u"<b>90</b> 7"_qs);
    EXPECT_EQ(cells[4]->GetAttr(u"class"), u"c float"_qs);
}

TEST(DatapacketCells, RowspanMergesEqualNeighbours)
{
    // The first of the equal neighbours carries the rowspan and the row below leaves its G cell
    // out, so that row has a single td. B has no equal neighbour and gets no rowspan.
    TRenderedReport report(Packet(QStringLiteral("<field name=\"G\" rowspan=\"*\"/><field name=\"V\"/>"),
                                  QStringLiteral("<r G=\"A\" V=\"1\"/><r G=\"A\" V=\"2\"/><r G=\"B\" V=\"3\"/>")));
    const auto rows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    ASSERT_EQ(rows.size(), 3u);
    const auto first = report.All(QStringLiteral("td"), rows[0]);
    EXPECT_EQ(first.at(0)->GetAttr(u"rowspan"), u"2"_qs);
    EXPECT_EQ(TRenderedReport::Texts(report.All(QStringLiteral("td"), rows[1])), (Texts{u"2"_qs}));
    const auto third = report.All(QStringLiteral("td"), rows[2]);
    EXPECT_EQ(TRenderedReport::Texts(third), (Texts{u"B"_qs, u"3"_qs}));
    EXPECT_TRUE(third[0]->GetAttr(u"rowspan").isEmpty());
}

TEST(DatapacketCells, ValueAttributeIsEscapedOnceAndNeverCutInAReference)
{
    // 28 letters then "&": the cut at 30 characters falls inside "&amp;" of the markup.
    const QString longValue = QString(28, u'x') + u"&<y"_qs;
    // EscapeXmlAttr keeps the packet well-formed. Once parsed, B has 28 + 3 = 31 characters, and
    // the 30 that are kept end in "&<": the cut counts characters of the value, not of its escaped
    // form. The cell's text is not cut.
    TRenderedReport report(Packet(QStringLiteral("<field name=\"A\"/><field name=\"B\"/>"),
                                  QStringLiteral("<r A=\"Tom &amp; Jerry\" B=\"%1\"/>").arg(EscapeXmlAttr(longValue))));
    const auto cells = report.All(QStringLiteral("td"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetAttr(u"value"), u"Tom & Jerry"_qs);
    EXPECT_EQ(cells[0]->InnerText(), u"Tom & Jerry"_qs);
    EXPECT_EQ(cells[1]->GetAttr(u"value"), longValue.left(30));
    EXPECT_EQ(cells[1]->InnerText(), longValue);
}

TEST(DatapacketCells, LargePacketsWork)
{
    // A thousand columns, every one merging its rows, and a deep caption.
    QString fields, row;
    for (int i = 0; i < 1000; ++i) {
        fields += QStringLiteral("<field name=\"F%1\" rowspan=\"*\"/>").arg(i);
        row += QStringLiteral(" F%1=\"v\"").arg(i);
    }
    // Two hundred bars make 201 caption levels, hence the 201 header rows expected at the end.
    fields += QStringLiteral("<field name=\"Deep\" caption=\"%1\"/>").arg(QString(200, u'|'));
    const QString big(100000, u'z');
    row += QStringLiteral(" Deep=\"%1\"").arg(big);
    // Both rows have the same text, so the first has 1000 + 1 cells and the second keeps just the
    // Deep cell, which has no rowspan.
    TRenderedReport report(Packet(fields, QStringLiteral("<r%1/><r%1/>").arg(row)));
    const auto bodyRows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    ASSERT_EQ(bodyRows.size(), 2u);
    EXPECT_EQ(report.All(QStringLiteral("td"), bodyRows[0]).size(), 1001u);
    EXPECT_EQ(report.All(QStringLiteral("td"), bodyRows[1]).size(), 1u);
    EXPECT_EQ(report.All(QStringLiteral("td"), bodyRows[0]).back()->InnerText(), big);
    EXPECT_EQ(report.All(QStringLiteral("tr"), report.All(QStringLiteral("thead")).at(0)).size(), 201u);
}
