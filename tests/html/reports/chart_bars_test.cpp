// Bar charts of reports: the value scale, the plot with its grid and labels, the faces
// of each bar, stacked segments with their legend, and what bad data does.
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "html/markup/nodes/html_node.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/charts/chart_processor.h"
#include "html/reports/document/report_document.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString Parsed(const QString& Report)
{
    THtReportDocument document;
    document.Parse(Report);
    return document.GetInnerHTML();
}

// A chart of a vbar or bar series over rowdata rows (name, v).
QString Bars(const QString& Type, const QString& Rows, int Width = 400, const QString& ChartAttrs = QString(),
             const QString& SeriesAttrs = QString())
{
    return Parsed(QStringLiteral("<chart width=%1 height=300 %2><series><s type=%3 x=name y=v %4></s></series>"
                                 "<rowdata>%5</rowdata></chart>")
                      .arg(Width)
                      .arg(ChartAttrs, Type, SeriesAttrs, Rows));
}

QString Rows(std::initializer_list<const char*> Values)
{
    QString rows;
    int i = 0;
    for (const char* v : Values)
        rows += QStringLiteral("<r name=n%1 v=\"%2\"/>").arg(i++).arg(QLatin1String(v));
    return rows;
}

// Every match of Pattern's first group, in order.
QStringList All(const QString& Text, const QString& Pattern, int Group = 1)
{
    QStringList found;
    auto it = QRegularExpression(Pattern).globalMatch(Text);
    while (it.hasNext())
        found << it.next().captured(Group);
    return found;
}

// The d of each path (in order) that is the front face of a bar: the first in its group.
QStringList Fronts(const QString& Svg)
{
    return All(Svg, uR"re(<g title="[^"]*"><path d="([^"]*)")re"_qs);
}

} // namespace

TEST(ChartScale, AxisEndsAndSteps)
{
    const struct
    {
        double MinV, MaxV;
        const char* Series;
        double AxisMin, AxisMax, Step;
    } cases[] = {
        {0, 30, "<s/>", 0, 30, 5},
        {0, 2, "<s/>", 0, 2, 0.25},     // four twentieths: the step halves
        {-5, 30, "<s/>", -5, 30, 5},    // the larger step of the two sides
        {-12, 0, "<s/>", -15, 0, 2.5},  // nothing above 0: the negative side gives the step
        {0, 1, "<s/>", 0, 1, 0.1},      // twenty twentieths: the step doubles, once
        {0, 0, "<s/>", 0, 1, 0.1},      // every value 0
        {0, 30, "<s maxy=0/>", 0, 1, 0.1},
        {0, 30, "<s maxy=abc/>", 0, 1, 0.1},
        {0, 30, "<s miny=\"-2,5\"/>", -2.5, 30, 5},
        {0, 7, "<s maxy=\"2.5\"/>", 0, 2.5, 0.5},
    };
    TChartProcessor chart;
    for (const auto& c : cases) {
        const THtXMLNode series(QString::fromLatin1(c.Series));
        double Step = -1, AxisMin = -1, AxisMax = -1;
        chart.CalcScale(&series, c.MinV, Step, AxisMin, AxisMax, c.MaxV);
        EXPECT_DOUBLE_EQ(AxisMin, c.AxisMin) << c.MinV << " " << c.MaxV << " " << c.Series;
        EXPECT_DOUBLE_EQ(AxisMax, c.AxisMax) << c.MinV << " " << c.MaxV << " " << c.Series;
        EXPECT_DOUBLE_EQ(Step, c.Step) << c.MinV << " " << c.MaxV << " " << c.Series;
    }

    // Whatever the range, the step is positive and a grid has a few dozen lines at most.
    const double extremes[][2] = {{-3.4e38, 3.4e38}, {0, 1e-38}, {-2e-5, 0}, {-0.00002, 0.3}, {0, 0.00001}};
    for (const auto& e : extremes) {
        double Step = 0, AxisMin = 0, AxisMax = 0;
        chart.CalcScale(nullptr, e[0], Step, AxisMin, AxisMax, e[1]);
        EXPECT_GT(Step, 0) << e[0] << " " << e[1];
        EXPECT_LE((AxisMax - AxisMin) / Step, 40) << e[0] << " " << e[1];
        EXPECT_LE(AxisMin, e[0]);
        EXPECT_GE(AxisMax, e[1]);
    }
}

TEST(ChartBars, VerticalPlotGridLabelsAndBars)
{
    // Plot (60, 20, 370, 220): 310 wide, bands of 310 / 3, inset 20; K = 200 / 30.
    const QString svg = Bars(u"vbar"_qs, Rows({"10", "20", "30"}));
    EXPECT_TRUE(svg.startsWith(u"<body><svg class=\"vbar\" style=\"width: 400; height: 300\"><path d=\"M60  220  h310 z"
                               "M60  187  h310 zM60  153  h310 zM60  120  h310 zM60  87  h310 zM60  53  h310 z"
                               "M60  20  h310 z\" fill=\"none\" stroke=\"#ddd\"/>"_qs))
        << svg.toStdString();
    const QString label = uR"re(<text text-anchor="end" x="50" y="(\d+)">\s*([^<]*)</text>)re"_qs;
    EXPECT_EQ(All(svg, label), (QStringList{"228", "195", "161", "128", "95", "61", "28"}));
    EXPECT_EQ(All(svg, label, 2), (QStringList{"0", "5", "10", "15", "20", "25", "30"}));
    EXPECT_TRUE(svg.contains(u"<path d=\"M60  20  v200 zM163  20  v200 zM267  20  v200 zM370  20  v200 z\""_qs));

    // Each bar: its front from the base line up, then its top and side leaning back 5.
    EXPECT_EQ(Fronts(svg), (QStringList{"M80  219  v-67  h63  v67 z", "M183  219  v-133  h63  v133 z",
                                        "M287  219  v-200  h63  v200 z"}));
    EXPECT_TRUE(svg.contains(u"<path d=\"M80  152 l5  -5  h63 l-5  5 z\""_qs));
    EXPECT_TRUE(svg.contains(u"<path d=\"M143  152 l5  -5  v67 l-5  5 z\""_qs));
    const QStringList fills = All(svg, uR"re(<g title="\s*(\d+)"><path d="[^"]*" fill="([^"]*)")re"_qs, 2);
    EXPECT_EQ(fills, (QStringList{ChartPalette()[0], ChartPalette()[1], ChartPalette()[2]}));
    EXPECT_EQ(All(svg, uR"re(<g title="\s*(\d+)">)re"_qs), (QStringList{"10", "20", "30"}));
    EXPECT_TRUE(svg.contains(u"<text text-anchor=\"middle\" x=\"117\" y=\"230\">n0</text>"_qs));

    // A negative value: the zero line is at 219 - 29 = 190; that bar runs down to the
    // base from it, the others up from it.
    const QString negative = Bars(u"vbar"_qs, Rows({"10", "-5", "30"}));
    EXPECT_EQ(Fronts(negative), (QStringList{"M80  190  v-57  h63  v57 z", "M183  219  v-29  h63  v29 z",
                                             "M287  190  v-171  h63  v171 z"}));
    EXPECT_EQ(All(negative, label, 2).first(), u"-5"_qs);
    EXPECT_EQ(All(negative, label).size(), 8);
}

TEST(ChartBars, HorizontalAndRightToLeft)
{
    // Plot (120, 30, 350, 280): bands of 250 / 3, inset 16, K = 230 / 30; the front is
    // 5 lower than its band's inset to leave room for the top face.
    const QString bar = Bars(u"bar"_qs, Rows({"10", "20", "30"}));
    EXPECT_EQ(Fronts(bar).first(), u"M121  51  h77  v51  h-77 z"_qs);
    EXPECT_TRUE(bar.contains(u"<text text-anchor=\"end\" x=\"110\" y=\"77\">n0</text>"_qs));
    EXPECT_TRUE(bar.contains(u"<text text-anchor=\"end\" x=\"110\" y=\"160\">n1</text>"_qs));
    EXPECT_EQ(All(bar, uR"re(<text text-anchor="middle" x="(\d+)" y="20">)re"_qs).first(), u"120"_qs);
    EXPECT_TRUE(bar.contains(u"<path d=\"M120  30  v250 zM158  30  v250 z"_qs));

    // Right to left, vertical: plot (30, 20, 340, 220); value labels right of it, bars
    // from the right.
    const QString vrtl = Bars(u"vbar"_qs, Rows({"10", "20", "30"}), 400, u"direction=rtl"_qs);
    EXPECT_EQ(All(vrtl, uR"re(<text x="350" y="(\d+)">)re"_qs).size(), 7);
    EXPECT_FALSE(vrtl.contains(u"text-anchor=\"end\" x=\"20\""_qs));
    EXPECT_EQ(Fronts(vrtl).first(), u"M257  219  v-67  h63  v67 z"_qs);
    EXPECT_TRUE(vrtl.contains(u"<text text-anchor=\"middle\" x=\"294\" y=\"230\">n0</text>"_qs));

    // Right to left, horizontal: plot (30, 30, 280, 280), K = 250 / 30; bars grow leftwards
    // from the right, their far end and top leaning left; the grid and both kinds of
    // labels follow.
    const QString hrtl = Bars(u"bar"_qs, Rows({"10", "20", "30"}), 400, u"direction=rtl"_qs);
    EXPECT_EQ(Fronts(hrtl).first(), u"M279  51  h-83  v51  h83 z"_qs);
    EXPECT_TRUE(hrtl.contains(u"<path d=\"M196  51 l-5  -5  v51 l5  5 z\""_qs));
    EXPECT_TRUE(hrtl.contains(u"<text x=\"290\" y=\"77\">n0</text>"_qs));
    EXPECT_EQ(All(hrtl, uR"re(<text text-anchor="middle" x="(\d+)" y="20">)re"_qs).first(), u"280"_qs);
    EXPECT_TRUE(hrtl.contains(u"<path d=\"M280  30  v250 zM238  30  v250 z"_qs));
}

TEST(ChartBars, CategoryLabelsTurnInNarrowBands)
{
    // The plot is the chart's width less 90; the labels stand 10 below it (y 230), and a
    // turned label turns about its point 20 below the plot (X = 60 + band / 2 + 5).
    const struct
    {
        int Width, Count;
        const char* Label;
    } cases[] = {
        {390, 3, "<text text-anchor=\"middle\" x=\"115\" y=\"230\">n0</text>"},
        {389, 3, "<text text-anchor=\"end\" transform=\"rotate(-45, 115 ,240 ) \" x=\"115\" y=\"230\">n0</text>"},
        {390, 10, "<text text-anchor=\"end\" transform=\"rotate(-45, 80 ,240 ) \" x=\"80\" y=\"230\">n0</text>"},
        {389, 10, "<text text-anchor=\"end\" transform=\"rotate(-90, 80 ,240 ) \" x=\"80\" y=\"230\">n0</text>"},
    };
    for (const auto& c : cases) {
        QString rows;
        for (int i = 0; i < c.Count; ++i)
            rows += QStringLiteral("<r name=n%1 v=1/>").arg(i);
        const QString svg = Bars(u"vbar"_qs, rows, c.Width);
        EXPECT_TRUE(svg.contains(QString::fromLatin1(c.Label))) << c.Width << " " << c.Count << svg.toStdString();
    }
}

TEST(ChartBars, StackedSeriesWithTheirLegend)
{
    // Legend right at (290, 10, 390, 50); plot (60, 20, 250, 220), two bands of 95, inset
    // 18; sums 3 and 7 give AxisMax 7 and K = 200 / 7.
    const QString svg = Parsed(u"<chart width=400 height=300><series><s type=vbar x=cat y=v stack=YEAR></s></series>"
                               "<rowdata><r cat=South YEAR=2014 v=3/><r cat=North YEAR=2014 v=2/>"
                               "<r cat=North YEAR=2013 v=1/><r cat=South YEAR=2013 v=4/>"
                               "<r class=total cat=North YEAR=2013 v=100/></rowdata></chart>"_qs);
    const auto& palette = ChartPalette();
    EXPECT_EQ(All(svg, uR"re(<g title="(\d+):)re"_qs), (QStringList{"2013", "2014", "2013", "2014"}));
    EXPECT_EQ(All(svg, uR"re(<g title="[^"]*"><path d="[^"]*" fill="([^"]*)")re"_qs),
              (QStringList{palette[0], palette[1], palette[0], palette[1]}));
    EXPECT_EQ(All(svg, uR"re(<g title="\d+:\s*(\d+)")re"_qs), (QStringList{"1", "2", "4", "3"}));
    // Each segment starts where the one below ends.
    EXPECT_EQ(Fronts(svg), (QStringList{"M78  219  v-29  h59  v29 z", "M78  190  v-57  h59  v57 z",
                                        "M173  219  v-114  h59  v114 z", "M173  105  v-86  h59  v86 z"}));
    EXPECT_EQ(All(svg, uR"re(>\s*(\d)</text>)re"_qs), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(svg.contains(u"<circle cx=\"310\" cy=\"26\" fill=\""_qs + palette[0] +
                             u"\" r=\"5\"/><text x=\"320\" y=\"30\">2013</text>"
                             "<circle cx=\"310\" cy=\"46\" fill=\""_qs +
                             palette[1] + u"\" r=\"5\"/><text x=\"320\" y=\"50\">2014</text></svg>"_qs))
        << svg.toStdString();
    EXPECT_EQ(All(svg, uR"re(rotate\(-45, \d+ ,240 \) " x="\d+" y="230">(\w+)<)re"_qs),
              (QStringList{"North", "South"}));
    // Stacked charts step the hue by 30.
    EXPECT_EQ(palette[1], u"#F0A050"_qs);
}

TEST(ChartBars, TextsAreEscapedAndEmptyOrHugeDataStillDraws)
{
    const QString svg = Parsed(u"<chart width=400 height=300><series><s type=vbar x=cat y=v stack=s></s></series>"
                               "<rowdata><r cat=\"a&lt;b\" s='q\"x' v=1/></rowdata></chart>"_qs);
    EXPECT_TRUE(svg.contains(u">a&lt;b</text>"_qs));
    EXPECT_FALSE(svg.contains(u"a<b"_qs));
    THTMLNode reread;
    reread.Parse(svg);
    const THTMLNode* group = reread.FindNode(u"g");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->GetAttr(u"title").startsWith(u"q\"x: "_qs));

    // No rows: the empty wrapper.
    EXPECT_EQ(Bars(u"vbar"_qs, u"<r class=total v=1/>"_qs),
              u"<body><svg class=\"vbar\" style=\"width: 400; height: 300\"/></body>"_qs);
    // Values beyond the range of numbers count as 0: every value 0 gives the axis 0 to 1.
    const QString zero = Bars(u"vbar"_qs, Rows({"1e400", "-1e400", "x"}));
    EXPECT_EQ(zero.count(u" h310 z"_qs), 11);
    EXPECT_EQ(Fronts(zero).first(), u"M80  219  v0  h63  v0 z"_qs);
    // The largest values there are make a grid of a few lines and no "nan" or "inf".
    const QString huge = Bars(u"bar"_qs, Rows({"3.4e38", "-3.4e38", "1e-30"}));
    EXPECT_LE(huge.count(u" v250 z"_qs), 45);
    EXPECT_FALSE(huge.contains(u"nan"_qs, Qt::CaseInsensitive));
    EXPECT_FALSE(huge.contains(u"inf"_qs, Qt::CaseInsensitive));
    for (const char* largest : {"1.7e308", "-1.7e308", "1e307", "-1e307"}) {
        const QString edge = Bars(u"vbar"_qs, Rows({largest, "1"}));
        EXPECT_FALSE(edge.contains(u"nan"_qs, Qt::CaseInsensitive)) << largest;
        EXPECT_FALSE(edge.contains(u"inf"_qs, Qt::CaseInsensitive)) << largest;
    }
    // A miny at or above every value leaves no range; the bars lie flat on the base.
    const QString flat = Bars(u"vbar"_qs, Rows({"10", "20"}), 400, QString(), u"miny=50 maxy=5"_qs);
    EXPECT_EQ(Fronts(flat).first(), u"M88  219  v0  h99  v0 z"_qs);

    // Ten thousand categories draw, plain or stacked.
    QString many;
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("<r name=c%1 s=%2 v=%3/>").arg(i).arg(i % 3).arg(i % 7);
    EXPECT_EQ(Bars(u"vbar"_qs, many).count(u"<g title="_qs), 10000);
    const QString stacked = Bars(u"bar"_qs, many, 400, QString(), u"stack=s"_qs);
    EXPECT_EQ(stacked.count(u"<g title="_qs), 10000);
    EXPECT_EQ(stacked.count(u"<circle "_qs), 3);
}

// Stacked categories and series sort as numbers when all are numbers, else as texts;
// values keep double precision and their labels carry no leading blanks.
TEST(ChartBars, NumericCategoriesSortAsNumbersAndValuesStayExact)
{
    const auto stacked = [](const QString& rows) {
        return Parsed(u"<chart width=400 height=300><series><s type=vbar x=cat y=v stack=s></s></series><rowdata>"_qs +
                      rows + u"</rowdata></chart>"_qs);
    };
    const QString numbers = stacked(u"<r cat=10 s=10 v=1/><r cat=9 s=9 v=2/><r cat=100 s=2 v=3/>"
                                    "<r cat=-1 s=9 v=4/><r cat=9.5 s=10 v=5/>"_qs);
    const QString category = uR"re(rotate\([^)]*\) " x="\d+" y="230">([^<]*)<)re"_qs;
    EXPECT_EQ(All(numbers, category), (QStringList{"-1", "9", "9.5", "10", "100"}));
    EXPECT_EQ(All(numbers, uR"re(<text x="\d+" y="\d+">([^<]*)</text>)re"_qs), (QStringList{"2", "9", "10"}));
    // One text among them: all sort as texts.
    const QString texts = stacked(u"<r cat=10 s=a v=1/><r cat=9 s=a v=2/><r cat=x s=a v=3/>"_qs);
    EXPECT_EQ(All(texts, category), (QStringList{"10", "9", "x"}));

    // 16777217 and 0.1 + 1234567 are not single-precision numbers; titles show them whole.
    const QString exact = Bars(u"vbar"_qs, Rows({"16777217", "1234567.1", "7"}));
    EXPECT_EQ(All(exact, uR"re(<g title="([^"]*)">)re"_qs), (QStringList{"16 777 217", "1 234 567.1", "7"}));
}
