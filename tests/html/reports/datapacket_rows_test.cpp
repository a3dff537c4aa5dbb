/*
 * Checks how the rows of a packet become table rows: their numbers, classes and attributes, the
 * group rows put between them, and the templates that wrap a row or replace the table. The tests
 * look for rows separately in tbody and tfoot, because the section a total row lands in is part of
 * the result.
 */
#include "support/datapacket_fixture.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<QString>;

} // namespace

TEST(DatapacketRows, RowNumbersClassesAndAttributes)
{
    // Fifty characters are too many for a copy on the tr element, while the short value of A is
    // copied there.
    const QString longValue(50, u'l');
    TRenderedReport report(
        QStringLiteral("<datapacket id=\"t1\" class=\"grid\"><metadata><fields><field name=\"A\"/><field name=\"L\"/>"
                       "</fields></metadata><rowdata><r ROW=\"3\" A=\"a\" class=\"x\" ROW_CLASS=\"y\" L=\"%1\"/>"
                       "<r ROW=\"4\" A=\"b\"/></rowdata></datapacket>")
            .arg(longValue));
    const auto tables = report.All(QStringLiteral("table"));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetAttr(u"id"), u"t1"_qs);
    EXPECT_EQ(tables[0]->GetAttr(u"class"), u"grid"_qs);
    const auto rows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    ASSERT_EQ(rows.size(), 2u);
    // The order is the row's class, then its ROW_CLASS, then odd or even.
    EXPECT_EQ(rows[0]->GetAttr(u"class"), u"x y odd"_qs);
    EXPECT_EQ(rows[0]->GetAttr(u"row"), u"3"_qs);
    EXPECT_EQ(rows[0]->GetAttr(u"A"), u"a"_qs);
    EXPECT_TRUE(rows[0]->GetAttr(u"L").isEmpty()); // long values stay off the row
    EXPECT_EQ(rows[1]->GetAttr(u"class"), u"even"_qs);
    EXPECT_EQ(rows[1]->GetAttr(u"row"), u"4"_qs);
}

TEST(DatapacketRows, RowNumberThatIsNoWholeNumberFails)
{
    THtReportDocument document;
    document.Parse(Packet(QStringLiteral("<field name=\"A\"/>"), QStringLiteral("<r ROW=\"x\"/>")));
    // Parse stands outside ErrorText because it accepts the packet; the row number is read during
    // Render, which raises the error.
    EXPECT_EQ(ErrorText([&] { document.Render(); }), u"'x' is not a valid integer value"_qs);
}

TEST(DatapacketRows, GroupRowsTotalsAndGroupTotals)
{
    // A group_totals row stays in its group and goes through the group-totals template, so its
    // text is "total" + "a" + "3". The row of class total moves to the foot and opens no group:
    // the body has no "[c]" row. The # in group_template is replaced by the group's value.
    const QString rows = QStringLiteral("<r G=\"a\" V=\"1\"/><r G=\"a\" V=\"2\"/><r G=\"a\" V=\"3\" type=\"group_totals\"/>"
                                        "<r G=\"b\" V=\"4\"/><r G=\"c\" V=\"10\" class=\"total\"/>");
    TRenderedReport report(
        Packet(QStringLiteral("<field name=\"G\" group_template=\"[#]\"/><field name=\"V\"/><field name=\"W\"/>"), rows,
               QStringLiteral("group=\"G\""),
               QStringLiteral("<template-group-totals><td class=\"gt\">total</td>{{{text}}}</template-group-totals>")));
    const auto bodyRows = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tbody")).at(0));
    std::vector<QString> kinds;
    for (THTMLNode* row : bodyRows)
        kinds.push_back(row->GetAttr(u"class") + u':' + row->InnerText());
    // The group rows show the group's value only, never the first row's V.
    EXPECT_EQ(kinds, (Texts{u"group:[a]"_qs, u":a1"_qs, u":a2"_qs, u":totala3"_qs, u"group:[b]"_qs, u":b4"_qs}));
    // The group row's second cell covers the columns up to the next group column.
    EXPECT_EQ(report.All(QStringLiteral("td"), bodyRows[0]).at(1)->GetAttr(u"colspan"), u"2"_qs);
    EXPECT_EQ(report.All(QStringLiteral("td"), bodyRows[3]).at(0)->GetAttr(u"class"), u"gt"_qs);
    const auto foot = report.All(QStringLiteral("tr"), report.All(QStringLiteral("tfoot")).at(0));
    ASSERT_EQ(foot.size(), 1u);
    EXPECT_EQ(foot[0]->InnerText(), u"c10"_qs);
}

TEST(DatapacketRows, RowAndTableTemplatesWrappedOrCustom)
{
    // {{{text}}} holds the row's normal cells, so this template adds a cell before them. With
    // custom="true" the template is written in place of the table element. Double braces escape,
    // turning the quotes of the attributes into &quot;, and triple braces insert markup as it is.
    const QString templates =
        QStringLiteral("<template-row><td>{{A}}!</td>{{{text}}}</template-row>"
                       "<template-table custom=\"true\"><ul title=\"{{attributes}}\">{{{body}}}</ul></template-table>");
    TRenderedReport report(
        QStringLiteral("<datapacket k=\"v\"><metadata><fields><field name=\"A\"/></fields></metadata>"
                       "<rowdata><r A=\"1\"/></rowdata>%1</datapacket>")
            .arg(templates));
    EXPECT_TRUE(report.All(QStringLiteral("table")).empty());
    EXPECT_TRUE(report.Text.contains(u"<div><ul title=\"k=&quot;v&quot;\"><tr a=\"1\"><td>1!</td><td field=\"A\" value=\"1\">1</td></tr>\r</ul></div>"_qs))
        << report.Text.toStdString();
}
