// Bar charts: one bar per row or, stacked, one bar per category made of a segment per
// series, over a value grid with its labels. Each bar shows its front, its top (or far
// end) and its side, so that it looks like a block.
#include "html/reports/charts/chart_bars.h"

#include "html/markup/css/colors.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_processor.h"
#include "html/reports/charts/chart_svg.h"
#include "platform/runtime/format.h"
#include "platform/runtime/rounding.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The depth of a bar's block, and how far its top and side faces reach.
constexpr int32_t Depth = 20;
constexpr int32_t FaceShift = Depth / 4;

// A whole number as an attribute value.
QString Whole(double v)
{
    return FormatFloat(QStringLiteral("0"), v);
}

// A relative line by (dx, dy).
QString RelLine(double dx, double dy)
{
    return u'l' + SvgNumber(dx) + u' ' + SvgNumber(dy);
}

QString Face(const QString& Fill, const QString& D, const QString& Stroke = QString())
{
    QString face = QStringLiteral("<path");
    if (!Stroke.isEmpty())
        face += QStringLiteral(" stroke=\"%1\"").arg(Stroke);
    return face + QStringLiteral(" fill=\"%1\" d=\"%2\"/>").arg(Fill, D);
}

// The sorted texts of Values without repeats, and each text's place among them. When
// every text is a number they sort as numbers ("9" before "10"), else as texts.
QStringList Distinct(QStringList Values, QHash<QString, int32_t>& Index)
{
    std::sort(Values.begin(), Values.end());
    Values.erase(std::unique(Values.begin(), Values.end()), Values.end());
    QList<double> numbers;
    bool allNumbers = true;
    for (const QString& v : Values) {
        bool ok = false;
        numbers.append(v.trimmed().toDouble(&ok));
        allNumbers = allNumbers && ok && std::isfinite(numbers.back());
    }
    if (allNumbers) {
        QList<qsizetype> order(Values.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return numbers[a] < numbers[b]; });
        QStringList sorted;
        for (qsizetype i : order)
            sorted.append(Values[i]);
        Values = sorted;
    }
    Index.reserve(Values.size());
    for (int32_t i = 0; i < int32_t(Values.size()); ++i)
        Index.insert(Values[i], i);
    return Values;
}

} // namespace

void TChartProcessor::StackRange(const THtXMLNode* ASeries, TChartStack& Stack, double& MinV, double& MaxV) const
{
    const QString x = ASeries->GetAttr(u"x");
    const QString stack = ASeries->GetAttr(u"stack");
    QStringList categories, series;
    for (int32_t i = 0; i < RowCount(); ++i) {
        categories.append(Row(i)->GetAttr(x));
        series.append(Row(i)->GetAttr(stack));
    }
    QHash<QString, int32_t> categoryIndex, seriesIndex;
    Stack.Categories = Distinct(categories, categoryIndex);
    Stack.Series = Distinct(series, seriesIndex);
    Stack.Rows.clear();
    Stack.Rows.reserve(size_t(RowCount()));
    for (int32_t i = 0; i < RowCount(); ++i)
        Stack.Rows.push_back({categoryIndex.value(categories[i]), seriesIndex.value(series[i]), i});
    std::stable_sort(Stack.Rows.begin(), Stack.Rows.end(), [](const TChartStackRow& a, const TChartStackRow& b) {
        return a.Category != b.Category ? a.Category < b.Category : a.Series < b.Series;
    });

    const QString y = ASeries->GetAttr(u"y");
    std::vector<double> sums(size_t(Stack.Categories.size()), 0.0);
    for (const TChartStackRow& r : Stack.Rows)
        sums[size_t(r.Category)] += RowValue(r.Row, y);
    MinV = MaxV = 0;
    for (double sum : sums) {
        MinV = std::min(MinV, sum);
        MaxV = std::max(MaxV, sum);
    }
}

QString TChartProcessor::DrawBar(const TChartBarPlace& Place, double Value, const QString& Color,
                                 const QString& Label) const
{
    const double v = Value;
    const TChartAxis& axis = Place.Axis;
    const int32_t lo = axis.P(std::min(0.0, v));
    const int32_t H = axis.Pixels(std::max(0.0, v)) - axis.Pixels(std::min(0.0, v));
    const double width = Place.Band - 2 * Place.Inset;
    const double s = FaceShift;
    const uint32_t color = ParseHtmlColor(Color);
    const QString light = u'#' + ColorToHexText(LightenColor(color, 30));
    const QString dark = u'#' + ColorToHexText(DarkenColor(color, 20));

    QString front, end, side;
    if (Place.Vertical) {
        // The front rises from the base; the top and the right side lean back by s.
        const double left = Place.Position + Place.Inset;
        const double bottom = Place.Base - lo;
        const double top = bottom - H;
        front = SvgMove(left, bottom) + QStringLiteral(" v") + SvgNumber(-H) + QStringLiteral(" h") +
                SvgNumber(width) + QStringLiteral(" v") + SvgNumber(H) + u'z';
        end = SvgMove(left, top) + RelLine(s, -s) + QStringLiteral(" h") + SvgNumber(width) + RelLine(-s, s) + u'z';
        side = SvgMove(left + width, top) + RelLine(s, -s) + QStringLiteral(" v") + SvgNumber(H) + RelLine(-s, s) +
               u'z';
    } else {
        // The front runs along the base, right to left with rtl; the far end and the top
        // lean back by s, away from the base.
        const double dir = Place.RTL ? -1 : 1;
        const double start = Place.Base + dir * lo;
        const double top = Place.Position + Place.Inset + s;
        front = SvgMove(start, top) + QStringLiteral(" h") + SvgNumber(dir * H) + QStringLiteral(" v") +
                SvgNumber(width) + QStringLiteral(" h") + SvgNumber(-dir * H) + u'z';
        end = SvgMove(start + dir * H, top) + RelLine(dir * s, -s) + QStringLiteral(" v") + SvgNumber(width) +
              RelLine(-dir * s, s) + u'z';
        side = SvgMove(start, top) + RelLine(dir * s, -s) + QStringLiteral(" h") + SvgNumber(dir * H) +
               RelLine(-dir * s, s) + u'z';
    }
    QString title = FormatValue(v);
    if (!Label.isEmpty())
        title = Label + QStringLiteral(": ") + title;
    return QStringLiteral("\r\n<g title=\"%1\">").arg(SvgText(title)) + Face(Color, front, Color) +
           Face(light, end) + Face(dark, side) + QStringLiteral("</g>");
}

QString TChartProcessor::DrawBars(const THtXMLNode* ASeries)
{
    const bool stacked = !ASeries->GetAttr(u"stack").isEmpty();
    TChartStack stack;
    double MinV = 0, MaxV = 0;
    if (stacked) {
        StackRange(ASeries, stack, MinV, MaxV);
    } else {
        const QString y = ASeries->GetAttr(u"y");
        for (int32_t i = 0; i < RowCount(); ++i) {
            MinV = std::min(MinV, double(RowValue(i, y)));
            MaxV = std::max(MaxV, double(RowValue(i, y)));
        }
    }
    const int32_t bars = stacked ? int32_t(stack.Categories.size()) : RowCount();
    // Without rows there are no bands to share the plot among.
    if (bars == 0)
        return QString();
    const bool vertical = ASeries->GetAttr(u"type") == u"vbar";
    const bool rtl = Direction == cdRTL;
    BuildPalette(stacked ? 30 : 11);

    TRect SR{0, 0, width, height};
    if (stacked) {
        Legend.Position = rtl ? lpLeft : lpRight;
        Legend.CalcLegendRect(SR, int32_t(stack.Series.size()), 100, 20);
    }
    TRect plot = SR;
    if (vertical) {
        plot.Left += rtl ? 30 : 60;
        plot.Right -= rtl ? 60 : 30;
        plot.Top += 20;
        plot.Bottom -= 80;
    } else {
        plot.Left += rtl ? 30 : 120;
        plot.Right -= rtl ? 120 : 50;
        plot.Top += 30;
        plot.Bottom -= 20;
    }

    double Step = 0, AxisMin = 0, AxisMax = 0;
    CalcScale(ASeries, MinV, Step, AxisMin, AxisMax, MaxV);
    TChartBarPlace place;
    place.Vertical = vertical;
    place.RTL = rtl;
    place.Axis = TChartAxis(AxisMin, AxisMax, vertical ? plot.Height() : plot.Width());
    place.Band = double(vertical ? plot.Width() : plot.Height()) / bars;
    place.Inset = int32_t(RoundHalfEven(place.Band / 6 + 2.5));
    const TChartAxis& axis = place.Axis;

    // The value grid and its labels. The step keeps the lines to a few dozen; the
    // bound only guards against a range that rounding has stretched.
    TFastString FS(65536);
    const int64_t first = RoundHalfEven(AxisMin / Step);
    const int64_t last = std::min(RoundHalfEven(AxisMax / Step), first + 100);
    QString grid;
    for (int64_t i = first; i <= last; ++i) {
        const int32_t at = axis.P(double(i) * Step);
        if (vertical)
            grid += SvgMove(plot.Left, plot.Bottom - at) + QStringLiteral(" h") + SvgNumber(plot.Width()) + u'z';
        else // the labels run from the right with rtl, and so do their lines
            grid += SvgMove(rtl ? plot.Right - at : plot.Left + at, plot.Top) + QStringLiteral(" v") +
                    SvgNumber(plot.Height()) + u'z';
    }
    FS.Add(QStringLiteral("<path fill=\"none\" stroke=\"%1\" d=\"%2\"/>").arg(SvgText(GridColor), grid));
    for (int64_t i = first; i <= last; ++i) {
        const double value = double(i) * Step;
        const int32_t at = axis.P(value);
        QString attributes;
        if (vertical)
            attributes = rtl ? QStringLiteral("x=\"%1\" y=\"%2\"").arg(plot.Right + 10).arg(plot.Bottom - at + 8)
                             : QStringLiteral("text-anchor=\"end\" x=\"%1\" y=\"%2\"")
                                   .arg(plot.Left - 10)
                                   .arg(plot.Bottom - at + 8);
        else
            attributes = QStringLiteral("text-anchor=\"middle\" x=\"%1\" y=\"%2\"")
                             .arg(rtl ? plot.Right - at : plot.Left + at)
                             .arg(plot.Top - 10);
        FS.Add(QStringLiteral("\r\n<text %1>").arg(attributes))
            .Add(SvgText(FormatValue(value)))
            .Add(u"</text>");
    }

    // The lines between the categories.
    QString separators;
    for (int32_t j = 0; j <= bars; ++j) {
        if (vertical)
            separators += SvgMove(plot.Left + j * place.Band, plot.Top) + QStringLiteral(" v") +
                          SvgNumber(plot.Height()) + u'z';
        else
            separators += SvgMove(plot.Left, plot.Top + j * place.Band) + QStringLiteral(" h") +
                          SvgNumber(plot.Width()) + u'z';
    }
    FS.Add(QStringLiteral("\r\n<path fill=\"none\" stroke=\"%1\" d=\"%2\"/>").arg(SvgText(GridColor), separators));

    // The bars, and the labels of their categories.
    const QString x = ASeries->GetAttr(u"x");
    const QString y = ASeries->GetAttr(u"y");
    const double baseLine = vertical ? plot.Bottom - 1 : rtl ? plot.Right - 1 : plot.Left + 1;
    QString labels;
    auto stackRow = stack.Rows.cbegin();
    for (int32_t j = 0; j < bars; ++j) {
        const int64_t o = RoundHalfEven(j * place.Band);
        if (vertical)
            place.Position = rtl ? double(plot.Right - o - RoundHalfEven(place.Band)) : double(plot.Left + o);
        else
            place.Position = double(plot.Top + o);
        place.Base = baseLine;
        if (!stacked) {
            FS.Add(DrawBar(place, RowValue(j, y), ItemColor(j), QString()));
        } else {
            // The segments follow the series in order, each on top of the ones before.
            for (; stackRow != stack.Rows.cend() && stackRow->Category == j; ++stackRow) {
                const double value = RowValue(stackRow->Row, y);
                FS.Add(DrawBar(place, value, ItemColor(stackRow->Series), stack.Series[stackRow->Series]));
                const int32_t grown = axis.P(value) - axis.P(0);
                place.Base += vertical ? -grown : rtl ? -grown : grown;
            }
        }

        const QString label = SvgText(stacked ? stack.Categories[j] : Row(j)->GetAttr(x));
        if (vertical) {
            const double middle = place.Position + place.Band / 2 + 5;
            QString placing;
            if (place.Band >= 100)
                placing = QStringLiteral("text-anchor=\"middle\"");
            else
                placing = QStringLiteral("transform=\"rotate(%1, %2,%3) \" text-anchor=\"end\"")
                              .arg(place.Band >= 30 ? -45 : -90)
                              .arg(SvgNumber(middle), SvgNumber(plot.Bottom + 20));
            labels += QStringLiteral("\r\n<text %1 x=\"%2\" y=\"%3\">%4</text>")
                          .arg(placing, Whole(middle), Whole(plot.Bottom + 10), label);
        } else {
            // With rtl the labels stand right of the plot and run away from it.
            const QString anchor = rtl ? QString() : QStringLiteral("text-anchor=\"end\" ");
            labels += QStringLiteral("\r\n<text %1x=\"%2\" y=\"%3\">%4</text>")
                          .arg(anchor, Whole(rtl ? plot.Right + 10 : plot.Left - 10),
                               Whole(plot.Top + o + place.Band / 2 + 5), label);
        }
    }
    FS.Add(labels);
    if (stacked)
        FS.Add(u"\r\n").Add(DrawLegend(ASeries, Legend.R, &stack.Series));
    return FS.ToString();
}
