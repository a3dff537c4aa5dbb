// Charts of reports: the SVG text of their pies and legends, their palette, their rows
// from the report or an adapter, and what they refuse.
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/nodes/html_node.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_legend.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/charts/chart_processor.h"
#include "html/reports/charts/chart_svg.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_document.h"
#include "platform/data/memory_data_set.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace chart_test {

namespace {

// The report's tree written out after parsing: charts have drawn themselves.
QString Parsed(const QString& Report)
{
    THtReportDocument document;
    document.Parse(Report);
    return document.GetInnerHTML();
}

// A pie chart of 600 x 300 over rowdata rows.
QString Pie(const QString& Rows, const QString& ChartAttrs = QString(), const QString& SeriesAttrs = QString())
{
    return Parsed(u"<chart width=600 height=300 "_qs + ChartAttrs + u"><series><pie type=pie x=name y=v "_qs +
                  SeriesAttrs + u"></pie></series><rowdata>"_qs + Rows + u"</rowdata></chart>"_qs);
}

int Occurrences(const QString& Text, const QString& Part)
{
    return int(Text.count(Part));
}

// The d of the first path in Group (a layer's group written as the tree writes it).
QString PathOf(const QString& Text, const QString& Group, int Index = 0)
{
    qsizetype at = -1;
    for (int i = 0; i <= Index; ++i)
        at = Text.indexOf(Group, at + 1);
    if (at < 0)
        return QStringLiteral("(none)");
    const qsizetype d = Text.indexOf(u" d=\"", at) + 4;
    return Text.mid(d, Text.indexOf(u'"', d) - d);
}

} // namespace

TEST(ChartSvg, NumbersAndPathCommands)
{
    const struct
    {
        double V;
        const char* Text;
    } numbers[] = {{2.5, "3 "}, {-2.5, "-3 "}, {1.4, "1 "}, {0, "0 "}, {-0.2, "0 "}, {99.5, "100 "}};
    for (const auto& n : numbers)
        EXPECT_EQ(SvgNumber(n.V), QString::fromLatin1(n.Text)) << n.V;
    EXPECT_EQ(SvgMove(1, 2.6) + SvgLine(-3, 4), u"M1  3 L-3  4 "_qs);
    EXPECT_EQ(SvgArc(86, 43, 0, 1, 0, 10, 20), u"A86 43 0 1 0 10 20 "_qs);
}

TEST(ChartLegend, CalcLegendRectOnEachSide)
{
    const struct
    {
        TLegendPosition Position;
        TRect R, SR;
    } cases[] = {
        {lpLeft, {10, 10, 200, 70}, {210, 0, 800, 400}},
        {lpRight, {600, 10, 790, 70}, {0, 0, 590, 400}},
        {lpTop, {115, 10, 685, 30}, {0, 30, 800, 400}},
        {lpBottom, {115, 370, 685, 390}, {0, 0, 800, 370}},
    };
    for (const auto& c : cases) {
        THtChartLegend legend;
        legend.Position = c.Position;
        TRect SR{0, 0, 800, 400};
        legend.CalcLegendRect(SR, 3, 190, 20);
        EXPECT_EQ(legend.R, c.R) << int(c.Position);
        EXPECT_EQ(SR, c.SR) << int(c.Position);
        EXPECT_EQ(legend.Lines, 1);
        EXPECT_EQ(legend.Cols, 3);
    }
    // Seven items of 190 need two lines of four columns in 800.
    THtChartLegend legend;
    legend.Position = lpBottom;
    TRect SR{0, 0, 800, 400};
    legend.CalcLegendRect(SR, 7, 190, 20);
    EXPECT_EQ(legend.Lines, 2);
    EXPECT_EQ(legend.Cols, 4);
    EXPECT_EQ(legend.R, (TRect{20, 350, 780, 390}));
    // No items, or no width, divide nothing.
    TRect empty{0, 0, 0, 0};
    legend.CalcLegendRect(empty, 0, 190, 20);
    EXPECT_EQ(legend.Lines, 0);
    EXPECT_EQ(legend.Cols, 0);
}

TEST(ChartPalette, StartColourHueStepsAndRepeats)
{
    TChartProcessor chart;
    chart.Packet = std::make_unique<THtXMLNode>(u"<chart/>"_qs);
    chart.BuildPalette(11);
    EXPECT_EQ(chart.ItemColor(0), u"#F05050"_qs);
    EXPECT_EQ(chart.ItemColor(1), u"#F06D50"_qs); // hue 11, same saturation and value
    EXPECT_EQ(chart.ItemColor(50), chart.ItemColor(0));
    EXPECT_EQ(chart.ItemColor(53), chart.ItemColor(3));
    for (const QString& entry : ChartPalette())
        EXPECT_TRUE(QRegularExpression(u"^#[0-9A-F]{6}$"_qs).match(entry).hasMatch()) << entry.toStdString();

    chart.Packet = std::make_unique<THtXMLNode>(u"<chart><colors start=\"#0000ff\" hue_step=\"0\"/></chart>"_qs);
    chart.BuildPalette(11);
    EXPECT_EQ(chart.ItemColor(0), u"#0000FF"_qs);
    EXPECT_EQ(chart.ItemColor(49), u"#0000FF"_qs);

    for (const char* colors : {"<colors hue_step=\"abc\"/>", "<colors saturation_step=\"abc\"/>"}) {
        chart.Packet = std::make_unique<THtXMLNode>(u"<chart>"_qs + QString::fromLatin1(colors) + u"</chart>"_qs);
        EXPECT_EQ(ErrorText([&] { chart.BuildPalette(11); }), u"'abc' is not a valid integer value"_qs);
    }
}

TEST(ChartRows, ValuesAreDoublePrecisionNumbersOrZero)
{
    TChartProcessor chart;
    chart.Parse(u"<chart><rowdata><r v=\"1,5\"/><r v=\" 2.25 \"/><r v=\"-3\"/><r v=\"abc\"/><r/>"
                "<r v=\"1e39\"/><r v=\"inf\"/><r v=\"nan\"/><r v=\"0.1\"/><r v=\"16777217\"/>"
                "<r v=\"1234567.89\"/><r v=\"-1e307\"/><r v=\"1.1e307\"/></rowdata></chart>"_qs);
    const std::vector<double> expected = {1.5, 2.25, -3, 0, 0, 1e39, 0, 0, 0.1, 16777217, 1234567.89, -1e307, 0};
    ASSERT_EQ(chart.RowCount(), int32_t(expected.size()));
    for (int32_t i = 0; i < chart.RowCount(); ++i)
        EXPECT_EQ(chart.RowValue(i, u"v"_qs), expected[i]) << i;
}

TEST(ChartElement, OnlyChartsWithRowsDraw)
{
    // Neither sql nor rowdata, or inside a datapacket: left as written.
    EXPECT_EQ(Parsed(u"<chart width=10 height=10><series><pie type=pie/></series></chart>"_qs),
              u"<body><chart height=\"10\" width=\"10\"><series><pie type=\"pie\"/></series></chart></body>"_qs);
    {
        THtReportDocument document;
        document.Parse(u"<DataPacket><metadata><fields><field name=A/></fields></metadata><rowdata><r A=1/></rowdata>"
                       "<chart width=10 height=10><rowdata><r/></rowdata></chart></DataPacket>"_qs);
        const THTMLNode* chart = document.FindNode(u"chart");
        ASSERT_TRUE(chart);
        EXPECT_TRUE(chart->HasParentTag(u"datapacket"));
        EXPECT_TRUE(chart->NodebyName(u"rowdata")); // not drawn: still the chart as written
    }

    // Another type draws nothing; no rows (all totals) draw the empty wrapper.
    EXPECT_EQ(Parsed(u"<chart width=100 height=50><series><s type=line/></series><rowdata><r v=1/></rowdata></chart>"_qs),
              u"<body><svg class=\"line\" style=\"width: 100; height: 50\"/></body>"_qs);
    EXPECT_EQ(Pie(u"<r class=total v=1/><r class=total_all v=2/>"_qs),
              u"<body><svg class=\"pie\" style=\"width: 600; height: 300\"/></body>"_qs);
}

TEST(ChartElement, BadSizesColoursAndMissingAdapterFailTheParse)
{
    EXPECT_EQ(ErrorText([] { Parsed(u"<chart width=abc height=5><rowdata><r/></rowdata></chart>"_qs); }),
              u"'abc' is not a valid integer value"_qs);
    EXPECT_EQ(ErrorText([] { Parsed(u"<chart width=5><rowdata><r/></rowdata></chart>"_qs); }),
              u"'' is not a valid integer value"_qs);
    EXPECT_EQ(ErrorText([] {
                  Parsed(u"<chart width=5 height=5><colors hue_step=x/><series><p type=pie/></series>"
                         "<rowdata><r v=1/></rowdata></chart>"_qs);
              }),
              u"'x' is not a valid integer value"_qs);
    EXPECT_EQ(ErrorText([] { Parsed(u"<chart width=5 height=5><sql>select 1</sql></chart>"_qs); }),
              u"No SQL adapter available"_qs);
}

TEST(ChartPie, OneRowIsTheWholeEllipseWithItsLegend)
{
    // Legend right: R = (400, 10, 590, 30); the drawing keeps (0, 0, 390, 300): centre
    // (195, 150), radii 86 and 43.
    const QString svg = Pie(u"<r name=Alpha v=7/>"_qs);
    EXPECT_TRUE(svg.startsWith(u"<body><svg class=\"pie\" style=\"width: 600; height: 300\">"_qs));
    EXPECT_EQ(PathOf(svg, u"<g class=\"sector-side\">"_qs), QString());
    EXPECT_EQ(PathOf(svg, u"<g><path"_qs), u"M281  150 A86 43 0 0 1 109 150 v20 A86 43 0 0 0 281 170 z"_qs);
    EXPECT_EQ(PathOf(svg, u"<g class=\"sector-top\">"_qs), u"M281  150 A86 43 0 0 1 109 150 A86 43 0 0 1 281 150 z"_qs);
    EXPECT_TRUE(svg.contains(u">Alpha - 100%</text>"_qs));
    EXPECT_TRUE(svg.contains(u"<circle cx=\"420\" cy=\"26\" fill=\"#F05050\" r=\"5\"/>"
                             "<text x=\"430\" y=\"30\">Alpha</text>"
                             "<text style=\"font-weight: bold\" x=\"540\" y=\"30\">7</text>"_qs))
        << svg.toStdString();

    // The value format's groups leave no blanks in front of the number.
    // Right to left: the legend at (10, 10, 200, 30), its texts anchored at their ends.
    const QString rtl = Pie(u"<r name=Alpha v=1234.5/>"_qs, u"direction=rtl"_qs);
    EXPECT_TRUE(rtl.contains(u"<circle cx=\"180\" cy=\"26\" fill=\"#F05050\" r=\"5\"/>"
                             "<text text-anchor=\"end\" x=\"170\" y=\"30\">Alpha</text>"
                             "<text style=\"font-weight: bold\" text-anchor=\"end\" x=\"60\" y=\"30\">1 234.5</text>"_qs))
        << rtl.toStdString();
    // The drawing moved right by the legend: centre (405, 150).
    EXPECT_EQ(PathOf(rtl, u"<g class=\"sector-top\">"_qs), u"M491  150 A86 43 0 0 1 319 150 A86 43 0 0 1 491 150 z"_qs);

    // A donut adds its hole to the top and its inner rim first.
    const QString donut = Pie(u"<r name=A v=1/>"_qs, QString(), u"donut=10"_qs);
    EXPECT_EQ(PathOf(donut, u"<g><path"_qs), u"M215  150 A20 10 0 0 1 175 150 v20 A20 10 0 0 0 215 170 z"
                                             "M281  150 A86 43 0 0 1 109 150 v20 A86 43 0 0 0 281 170 z"_qs);
    EXPECT_TRUE(PathOf(donut, u"<g class=\"sector-top\">"_qs)
                    .endsWith(u"M215  150 A20 10 0 0 0 175 150 A20 10 0 0 0 215 150 z"_qs));
}

TEST(ChartPie, SectorsSharesAndTotals)
{
    const QString svg = Pie(u"<r name=a v=1/><r name=b v=1/><r class=total name=T v=100/><r name=c v=2/>"_qs);
    EXPECT_EQ(Occurrences(svg, u"<g class=\"sector-side\">"_qs), 3);
    EXPECT_EQ(Occurrences(svg, u"<g class=\"sector-top\">"_qs), 3);
    EXPECT_TRUE(svg.contains(u">a - 25%</text>"_qs));
    EXPECT_TRUE(svg.contains(u">b - 25%</text>"_qs));
    EXPECT_TRUE(svg.contains(u">c - 50%</text>"_qs));
    EXPECT_FALSE(svg.contains(u"T - "_qs));
    EXPECT_FALSE(svg.contains(u">T<"_qs));
    // Edges at 0, 90, 180 and 360 degrees: the first sector is the lower right quarter.
    EXPECT_EQ(PathOf(svg, u"<g class=\"sector-top\">"_qs), u"M195  150 L281  150 A86 43 0 0 1 195 193 L195  150 z"_qs);
    // Its end edge (at the bottom, x 0) shows no wall; the third sector's edges at the
    // left and the right do.
    EXPECT_EQ(PathOf(svg, u"<g class=\"sector-side\">"_qs, 2), u"M109  150 L195  150 v20 l-86  0 zM195  150 L281  150 v20 L195  170 z"_qs);
    // No number turns into "nan" or "inf", also on an ellipse flattened to a line.
    const QString flat = Parsed(u"<chart width=220 height=4><series><p type=pie x=name y=v/></series>"
                                "<rowdata><r name=a v=1/><r name=b v=1/><r name=c v=2/></rowdata></chart>"_qs);
    for (const QString& text : {svg, flat}) {
        EXPECT_FALSE(text.contains(u"nan"_qs, Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(u"inf"_qs, Qt::CaseInsensitive));
    }

    // "1,5" counts as 1.5; a sector holding the whole total beside empty ones is whole.
    const QString comma = Pie(u"<r name=a v=\"1,5\"/><r name=b v=\"0.5\"/>"_qs);
    EXPECT_TRUE(comma.contains(u">a - 75%</text>"_qs));
    const QString whole = Pie(u"<r name=a v=5/><r name=b v=0/>"_qs);
    EXPECT_EQ(PathOf(whole, u"<g class=\"sector-top\">"_qs), u"M281  150 A86 43 0 0 1 109 150 A86 43 0 0 1 281 150 z"_qs);
    EXPECT_TRUE(whole.contains(u">b - 0%</text>"_qs));

    // Many rows draw in one pass each; the legend lists every row.
    QString rows;
    for (int i = 0; i < 10000; ++i)
        rows += QStringLiteral("<r name=n%1 v=%2/>").arg(i).arg(i % 7 + 1);
    const QString many = Pie(rows);
    EXPECT_EQ(Occurrences(many, u"<g class=\"sector-top\">"_qs), 10000);
    EXPECT_EQ(Occurrences(many, u"<circle "_qs), 10000);
}

// A negative value is no share of a whole: its row is left out of the sectors, the
// shares and the legend, and a note at the bottom names it. Zeros only are no data.
TEST(ChartPie, NegativeValuesAreLeftOutAndNamedAndZerosAloneAreNoData)
{
    const QString svg = Pie(u"<r name=a v=3/><r name=b v=-1/><r name=c v=2/><r name=d v=-0.5/>"_qs);
    EXPECT_EQ(Occurrences(svg, u"<g class=\"sector-top\">"_qs), 2);
    EXPECT_EQ(Occurrences(svg, u"<g class=\"sector-side\">"_qs), 2);
    EXPECT_EQ(Occurrences(svg, u"<circle "_qs), 2);
    EXPECT_TRUE(svg.contains(u">a - 60%</text>"_qs));
    EXPECT_TRUE(svg.contains(u">c - 40%</text>"_qs));
    EXPECT_FALSE(svg.contains(u">b<"_qs));
    EXPECT_TRUE(svg.endsWith(u"<text class=\"left-out\" x=\"10\" y=\"292\">Left out (negative): b = -1, d = -0.5</text>"
                             "</svg></body>"_qs))
        << svg.toStdString();
    // Right to left, the note goes to the right, away from the legend.
    EXPECT_TRUE(Pie(u"<r name=a v=1/><r name=b v=-1/>"_qs, u"direction=rtl"_qs)
                    .contains(u"<text class=\"left-out\" text-anchor=\"end\" x=\"590\" y=\"292\">"_qs));

    const QString noData = u"<body><svg class=\"pie\" style=\"width: 600; height: 300\"/></body>"_qs;
    EXPECT_EQ(Pie(u"<r name=a v=0/><r name=b v=0/>"_qs), noData);
    EXPECT_EQ(Pie(u"<r name=a v=0/>"_qs), noData);
    EXPECT_EQ(Pie(u"<r name=a v=-2/><r name=b v=0/>"_qs),
              u"<body><svg class=\"pie\" style=\"width: 600; height: 300\"><text class=\"left-out\" x=\"10\" "
              "y=\"292\">Left out (negative): a = -2</text></svg></body>"_qs);
}

TEST(ChartPie, TextsAreEscapedAndReportTemplatesStillFillThem)
{
    const QString svg = Pie(u"<r name=\"a&lt;b &amp; c\" v=1/>"_qs);
    EXPECT_TRUE(svg.contains(u">a&lt;b &amp; c - 100%</text>"_qs));
    EXPECT_TRUE(svg.contains(u">a&lt;b &amp; c</text>"_qs));
    EXPECT_FALSE(svg.contains(u"a<b"_qs));
    THTMLNode reread;
    reread.Parse(svg);
    EXPECT_TRUE(reread.GetInnerText().contains(u"a<b & c - 100%"_qs));

    // The author's rowdata labels pass through the report's template pass.
    THtReportDocument document;
    document.ReportContext->SetAttr(u"who"_qs, u"Named"_qs);
    document.Parse(u"<chart width=600 height=300><series><p type=pie x=name y=v/></series>"
                   "<rowdata><r name=\"{{who}}\" v=1/></rowdata></chart>"_qs);
    EXPECT_TRUE(document.Render().contains(u">Named - 100%</text>"_qs));
}

namespace {

// A host's adapter that notes what the chart asks and gets back.
class TRecordingAdapter : public THtSQLAdapter
{
public:
    TMemoryDataSet Data;
    QString SQL;
    QList<QVariant> Params;
    std::vector<TDataSet*> Destroyed;

    TDataSet* CreateDataset(const QString& ASQL, const QList<QVariant>& AParams, TDataSet*) override
    {
        SQL = ASQL;
        Params = AParams;
        return &Data;
    }
    void DestroyDataset(TDataSet* D) override { Destroyed.push_back(D); }
};

// A data set whose reads fail.
class TFailingDataSet : public TMemoryDataSet
{
public:
    QVariant FieldValue(int32_t) const override { throw EDatabaseError(QStringLiteral("read failed")); }
};

} // namespace

TEST(ChartSql, RowsFromTheAdapterAreDataNotTemplates)
{
    TRecordingAdapter adapter;
    adapter.Data.AddFieldDef(u"Name"_qs);
    adapter.Data.AddFieldDef(u"V"_qs, ftInteger);
    adapter.Data.AppendRecord({u"{{x}}"_qs, 3});
    adapter.Data.AppendRecord({u"b<c"_qs, 1});
    adapter.Data.Open();
    const QString sql = u"select name, v from t where a = :a and b = :B and c = ':c' -- :d\n"_qs;

    THtReportDocument document;
    document.SQLAdapter = &adapter;
    document.ReportContext->SetAttr(u"x"_qs, u"filled"_qs);
    document.ReportContext->SetAttr(u"a"_qs, u"3"_qs);
    document.Parse(u"<chart width=600 height=300><series><p type=pie x=NAME y=V/></series><sql>"_qs + sql +
                   u"</sql></chart>"_qs);
    // The text runs as written; its parameters take the report's values, as a table's
    // do, and one the report does not have is empty.
    EXPECT_EQ(adapter.SQL, sql);
    EXPECT_EQ(adapter.Params, (QList<QVariant>{u"3"_qs, QString()}));
    EXPECT_EQ(adapter.Destroyed, std::vector<TDataSet*>{&adapter.Data});

    const QString rendered = document.Render();
    EXPECT_TRUE(rendered.contains(u">&#123;&#123;x}} - 75%</text>"_qs)) << rendered.toStdString();
    EXPECT_TRUE(rendered.contains(u">b&lt;c - 25%</text>"_qs));
    EXPECT_FALSE(rendered.contains(u"filled"_qs));
    THTMLNode reread;
    reread.Parse(rendered);
    EXPECT_TRUE(reread.GetInnerText().contains(u"{{x}} - 75%"_qs));

    // A closed data set gives no rows and still goes back; without a host adapter the
    // default one serves.
    adapter.Data.Close();
    adapter.Destroyed.clear();
    DefaultSQLAdapter() = &adapter;
    const QString empty = Parsed(u"<chart width=9 height=9><series><p type=pie/></series><sql>x</sql></chart>"_qs);
    DefaultSQLAdapter() = nullptr;
    EXPECT_EQ(empty, u"<body><svg class=\"pie\" style=\"width: 9; height: 9\"/></body>"_qs);
    EXPECT_EQ(adapter.Destroyed, std::vector<TDataSet*>{&adapter.Data});
}

TEST(ChartSql, AFailingDataSetStillGoesBack)
{
    struct TFailingAdapter : TRecordingAdapter
    {
        TFailingDataSet Failing;
        TDataSet* CreateDataset(const QString&, const QList<QVariant>&, TDataSet*) override { return &Failing; }
    } adapter;
    adapter.Failing.AddFieldDef(u"V"_qs);
    adapter.Failing.AppendRecord({u"1"_qs});
    adapter.Failing.Open();
    THtReportDocument document;
    document.SQLAdapter = &adapter;
    EXPECT_EQ(ErrorText([&] { document.Parse(u"<chart width=9 height=9><sql>x</sql></chart>"_qs); }), u"read failed"_qs);
    EXPECT_EQ(adapter.Destroyed, std::vector<TDataSet*>{&adapter.Failing});
}

} // namespace chart_test
