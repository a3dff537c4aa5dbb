// Map charts of reports: the style rule of each region, the classes of values (linear and
// logarithmic), hints on titles, the legend of ranges, and region ids that try to leave
// their rule.
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/nodes/html_node.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/document/report_document.h"
#include "html/reports/adapters/sql_adapter.h"
#include "platform/data/memory_data_set.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace chart_map_test {

namespace {

QString Parsed(const QString& Report)
{
    THtReportDocument document;
    document.Parse(Report);
    return document.GetInnerHTML();
}

// A map chart over rowdata rows (id, v, note) of six regions A to F, B inside a group.
QString Map(const QString& Rows, const QString& SeriesAttrs = QString(), const QString& MapWidth = u"700"_qs)
{
    return Parsed(QStringLiteral("<chart width=700 height=520><series><s type=map x=id y=v %1>"
                                 "<map width=\"%2\" class=regions><rect id=A title=\"Region A: \"/>"
                                 "<g><rect id=B title=\"Region B: \"/></g><rect id=C/><rect id=D/><rect id=E/>"
                                 "<rect id=F/></map></s></series><rowdata>%3</rowdata></chart>")
                      .arg(SeriesAttrs, MapWidth, Rows));
}

QString Values(std::initializer_list<const char*> Values)
{
    QString rows;
    int i = 0;
    for (const char* v : Values)
        rows += QStringLiteral("<r id=%1 v=\"%2\"/>").arg(QChar(u'A' + i++)).arg(QLatin1String(v));
    return rows;
}

// The colour of each rule, by the region it names.
QStringList RuleColours(const QString& Svg)
{
    QStringList colours;
    auto it = QRegularExpression(uR"re(#[^ ]+ \{fill: (#[0-9A-F]{6})\})re"_qs).globalMatch(Svg);
    while (it.hasNext())
        colours << it.next().captured(1);
    return colours;
}

QStringList LegendItems(const QString& Svg)
{
    QStringList items;
    auto it = QRegularExpression(uR"re(<text x="520" y="\d+">([^<]*)</text>)re"_qs).globalMatch(Svg);
    while (it.hasNext())
        items << it.next().captured(1);
    return items;
}

} // namespace

TEST(ChartMap, RulesHintsAndTheLegendOfRanges)
{
    // Values 1 to 30 make the axis 0 to 30: ten ranges of 3, and each value's class is
    // the range it falls in. X names no region and still gets its rule.
    const QString svg = Map(u"<r id=A v=1 note=one/><r id=B v=5 note=five/><r id=C v=12/><r id=D v=18/>"
                            "<r id=E v=25/><r id=F v=30/><r id=X v=3/><r class=total id=A v=99/>"_qs,
                            u"hint=note"_qs);
    const auto& palette = ChartPalette();
    EXPECT_TRUE(svg.startsWith(u"<body><svg class=\"map\" style=\"width: 700; height: 520\"><style>#A {fill: "_qs +
                               palette[0] + u"}\r\n#B {fill: "_qs + palette[1] + u"}\r\n"_qs))
        << svg.toStdString();
    EXPECT_EQ(RuleColours(svg), (QStringList{palette[0], palette[1], palette[4], palette[6], palette[8], palette[9],
                                             palette[1]}));
    EXPECT_TRUE(svg.contains(u"#X {fill: "_qs));
    const QStringList ranges = {"0 - 3",   "3 - 6",   "6 - 9",   "9 - 12",  "12 - 15",
                                "15 - 18", "18 - 21", "21 - 24", "24 - 27", "27 - 30"};
    EXPECT_EQ(LegendItems(svg), ranges);
    // Hints at any depth; the map becomes a group whose last child is the legend.
    EXPECT_TRUE(svg.contains(u"<rect id=\"A\" title=\"Region A: one\"/>"_qs));
    EXPECT_TRUE(svg.contains(u"<g><rect id=\"B\" title=\"Region B: five\"/></g>"_qs));
    EXPECT_FALSE(svg.contains(u"<map"_qs));
    EXPECT_TRUE(svg.contains(u"</style><g class=\"regions\" width=\"700\"><rect id=\"A\""_qs));
    EXPECT_TRUE(svg.endsWith(u"<text x=\"520\" y=\"210\">27 - 30</text></g></g></svg></body>"_qs));
    EXPECT_TRUE(svg.contains(u"<g><circle cx=\"510\" cy=\"26\" fill=\""_qs + palette[0] + u"\" r=\"5\"/>"_qs));

    // A negative value moves the axis' start, and the legend's ranges with it.
    const QString negative = Map(Values({"-5", "30"}));
    EXPECT_EQ(LegendItems(negative).first(), u"-5 - -1.5"_qs);
    EXPECT_EQ(LegendItems(negative).last(), u"26.5 - 30"_qs);
    EXPECT_EQ(RuleColours(negative), (QStringList{palette[0], palette[9]}));
    // Values off a range cut by miny and maxy take the nearest class.
    EXPECT_EQ(RuleColours(Map(Values({"1", "5", "30"}), u"miny=2 maxy=10"_qs)),
              (QStringList{palette[0], palette[3], palette[9]}));
}

TEST(ChartMap, LogarithmicClasses)
{
    // 1 to 1,000 spread over the ten classes a power of ten apart per three.
    const QString svg = Parsed(u"<chart width=700 height=520><series><s type=map x=id y=v logarithmic=true>"
                               "<map width=700/></s></series><rowdata><r id=a v=1/><r id=b v=2/><r id=c v=5/>"
                               "<r id=d v=10/><r id=e v=20/><r id=f v=50/><r id=g v=100/><r id=h v=200/>"
                               "<r id=i v=500/><r id=j v=1000/></rowdata></chart>"_qs);
    const QStringList colours = RuleColours(svg);
    ASSERT_EQ(colours.size(), 10);
    EXPECT_EQ(QSet<QString>(colours.begin(), colours.end()).size(), 10);
    EXPECT_EQ(colours.first(), ChartPalette()[0]);
    EXPECT_EQ(colours.last(), ChartPalette()[9]);
    const QStringList items = LegendItems(svg);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first(), u"1 - 2"_qs);
    EXPECT_EQ(items.last(), u"501.19 - 1 000"_qs);

    // Values at or below the axis' start, and a range of 1 or less, are class 0; the
    // latter has no ranges to list.
    EXPECT_EQ(RuleColours(Map(Values({"-5", "-5", "10"}), u"logarithmic=true"_qs)).first(), ChartPalette()[0]);
    const QString small = Map(Values({"0.5", "1", "0"}), u"logarithmic=true"_qs);
    EXPECT_EQ(RuleColours(small), QStringList(3, ChartPalette()[0]));
    EXPECT_TRUE(LegendItems(small).isEmpty());
    EXPECT_FALSE(small.contains(u"nan"_qs, Qt::CaseInsensitive));
}

TEST(ChartMap, RegionIdsStayInsideTheirRules)
{
    // Letters of any script stay; a character beyond 16 bits is escaped as one.
    const QString svg = Map(u"<r id=\"x}&lt;/style>&lt;script>alert(1)&lt;/script>\" v=1/>"
                            "<r id=\"\U00010437-_\u00e9t\u00e9 2\" v=2/>"_qs);
    EXPECT_TRUE(svg.contains(u"<style>#x\\7D \\3C \\2F style\\3E \\3C script\\3E alert\\28 1\\29 "
                             "\\3C \\2F script\\3E  {fill: "_qs))
        << svg.toStdString();
    EXPECT_TRUE(svg.contains(u"#\\10437 -_\u00e9t\u00e9\\20 2 {fill: "_qs)) << svg.toStdString();
    THTMLNode reread;
    reread.Parse(svg);
    EXPECT_FALSE(reread.FindNode(u"script"));
    THTMLNode* style = reread.FindNode(u"style");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetInnerHTML().count(u"{fill: "_qs), 2);
}

namespace {

// A host's adapter over one in-memory data set.
class TMapAdapter : public THtSQLAdapter
{
public:
    TMemoryDataSet Data;
    TDataSet* CreateDataset(const QString&, const QList<QVariant>&, TDataSet*) override { return &Data; }
    void DestroyDataset(TDataSet*) override {}
};

} // namespace

TEST(ChartMap, AdapterRowsAreDataAndTheAuthorsRulesSurviveTheTemplatePass)
{
    TMapAdapter adapter;
    adapter.Data.AddFieldDef(u"ID"_qs);
    adapter.Data.AddFieldDef(u"V"_qs, ftInteger);
    adapter.Data.AddFieldDef(u"NOTE"_qs);
    adapter.Data.AppendRecord({u"{{x}}"_qs, 3, u"{{x}}"_qs});
    adapter.Data.AppendRecord({u"A"_qs, 1, u" {{x}}"_qs});
    adapter.Data.Open();
    THtReportDocument document;
    document.SQLAdapter = &adapter;
    document.ReportContext->SetAttr(u"x"_qs, u"filled"_qs);
    document.Parse(u"<chart width=700 height=520><series><s type=map x=ID y=V hint=NOTE><map width=700>"
                   "<rect id=A title=A/></map></s></series><sql>select</sql></chart>"_qs);
    const QString rendered = document.Render();
    EXPECT_FALSE(rendered.contains(u"filled"_qs)) << rendered.toStdString();
    EXPECT_TRUE(rendered.contains(u"#\\7B \\7B x\\7D \\7D  {fill: #"_qs));
    THTMLNode reread;
    reread.Parse(rendered);
    const THTMLNode* region = reread.FindNodebyAttr(u"id", u"A");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->GetAttr(u"title"), u"A {{x}}"_qs);

    // The author's rowdata go through the template pass, which leaves the rules alone.
    THtReportDocument authored;
    authored.ReportContext->SetAttr(u"x"_qs, u"filled"_qs);
    authored.Parse(u"<chart width=700 height=520><series><s type=map x=id y=v hint=n><map width=700>"
                   "<rect id=A title=A/></map></s></series><rowdata><r id=A v=1 n=\" {{x}}\"/></rowdata></chart>"_qs);
    const QString filled = authored.Render();
    EXPECT_TRUE(filled.contains(u"<style>#A {fill: "_qs + ChartPalette()[9] + u"}\r\n</style>"_qs))
        << filled.toStdString();
    EXPECT_TRUE(filled.contains(u"title=\"A filled\""_qs));
}

TEST(ChartMap, WithoutAMapOrWithABadWidth)
{
    EXPECT_EQ(Parsed(u"<chart width=10 height=10><series><s type=map x=id y=v/></series>"
                     "<rowdata><r id=A v=1/></rowdata></chart>"_qs),
              u"<body><svg class=\"map\" style=\"width: 10; height: 10\"/></body>"_qs);
    EXPECT_EQ(ErrorText([] { Map(Values({"1"}), QString(), u"abc"_qs); }), u"'abc' is not a valid integer value"_qs);
}

// Ranges of numbers with many digits are written whole in the legend.
TEST(ChartMap, LegendRangesOfLargeNumbersAreWhole)
{
    const QString svg = Map(Values({"1000000", "20000000"}));
    const QStringList items = LegendItems(svg);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first(), u"0 - 2 000 000"_qs);
    EXPECT_EQ(items.last(), u"18 000 000 - 20 000 000"_qs);
}

} // namespace chart_map_test
