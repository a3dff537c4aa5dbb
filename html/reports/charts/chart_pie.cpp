// The pie and donut of a chart: a tilted ellipse with a wall below its front, drawn in
// three layers (walls, rims, tops) so that nearer faces cover farther ones.
#include "html/reports/charts/chart_processor.h"

#include "html/markup/css/colors.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/text_routines.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_svg.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/format.h"
#include "platform/runtime/rounding.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double WallHeight = 20;

struct TChartPoint
{
    double x = 0;
    double y = 0;
};

// The point of the ellipse of radii (A, B) seen from its centre at Angle degrees (screen y
// grows downwards). Written with the cosine and sine rather than the tangent, so that 90
// and 270 degrees give the ends of the vertical axis; a flat ellipse gives its centre.
TChartPoint EllipsePoint(double Angle, double A, double B)
{
    const double t = Angle * std::numbers::pi / 180;
    const double c = std::cos(t), s = std::sin(t);
    const double r = std::sqrt(B * B * c * c + A * A * s * s);
    if (r == 0)
        return {};
    return {A * B * c / r, A * B * s / r};
}

// One sector: its colours, its angles and its edge points relative to the centre.
struct TSector
{
    QString Color, Light, Dark;
    bool Whole = false;     // drawn as the whole ellipse
    double Start = 0;       // degrees, on the ellipse
    double EndSide = 0;     // the end for walls and rims
    double EndTop = 0;      // the end for the top face and the label
    double Value = 0;
};

QString Group(const char* Class, const QString& Stroke, const QString& Fill, const QString& D)
{
    return QStringLiteral("\r\n<g%1><path stroke=\"%2\" fill=\"%3\" d=\"%4\"/></g>")
        .arg(QLatin1String(Class), Stroke, Fill, D);
}

} // namespace

QString TChartProcessor::LeaveOutNegativeRows(const QString& X, const QString& Y)
{
    QStringList names;
    for (qsizetype i = 0; i < fRows.size();) {
        const double value = RowValue(int32_t(i), Y);
        if (value < 0) {
            names << LeftChars(fRows[i]->GetAttr(X), 20) + QStringLiteral(" = ") + FormatValue(value);
            fRows.removeAt(i);
        } else {
            ++i;
        }
    }
    if (names.isEmpty())
        return QString();
    // At the bottom, on the side away from the legend.
    const bool rtl = Direction == cdRTL;
    return QStringLiteral("<text class=\"left-out\"%1 x=\"%2\" y=\"%3\">")
               .arg(rtl ? QStringLiteral(" text-anchor=\"end\"") : QString())
               .arg(rtl ? width - 10 : 10)
               .arg(height - 8) +
           SvgText(QStringLiteral("Left out (negative): ") + names.join(QStringLiteral(", "))) +
           QStringLiteral("</text>");
}

QString TChartProcessor::DrawPie(const THtXMLNode* ASeries)
{
    const QString x = ASeries->GetAttr(u"x");
    const QString y = ASeries->GetAttr(u"y");
    // A negative value is no share of a whole: its row gets no sector and no legend
    // item, and a note under the pie names it instead.
    const QString leftOut = LeaveOutNegativeRows(x, y);
    const int32_t count = RowCount();
    // Without rows, or with zeros only, there are no shares and no legend to divide among
    // them: the pie shows no data.
    if (count == 0)
        return leftOut;
    BuildPalette(11);
    double total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += RowValue(i, y);
    if (total == 0)
        return leftOut;
    Legend.Position = Direction == cdRTL ? lpLeft : lpRight;
    TRect SR{0, 0, width, height};
    Legend.CalcLegendRect(SR, count, 190, 20);

    const double cx = SR.Left + SR.Width() / 2;
    const double cy = SR.Top + SR.Height() / 2;
    const double b = double(std::min<int64_t>(SR.Height() / 5, RoundHalfEven(SR.Width() / 9.0)));
    const double a = 2 * b;
    const double d = StrToIntDef(ASeries->GetAttr(u"donut"), 0);
    const bool donut = d > 0;

    // The angle seen from the centre of the point at Angle along the ellipse.
    auto onEllipse = [&](double Angle) {
        if (b == 0)
            return Angle;
        return EllipseAngle(Angle * std::numbers::pi / 180, a, b) * 180 / std::numbers::pi;
    };

    std::vector<TSector> sectors(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        sectors[i].Value = RowValue(i, y);
    double before = 0;
    for (int32_t i = 0; i < count; ++i) {
        TSector& s = sectors[i];
        const uint32_t color = ParseHtmlColor(ItemColor(i));
        s.Color = ItemColor(i);
        s.Light = u'#' + ColorToHexText(LightenColor(color, 10));
        s.Dark = u'#' + ColorToHexText(DarkenColor(color, 20));
        const double start = before / total * 360;
        before += s.Value;
        const double end = before / total * 360;
        // A sector holding the whole total is the whole ellipse, also beside empty ones,
        // whose start and end points would coincide and draw nothing.
        s.Whole = count == 1 || s.Value == total;
        if (s.Whole) {
            s.Start = 0;
            s.EndSide = s.EndTop = 360;
            continue;
        }
        s.Start = onEllipse(start);
        const double e = onEllipse(end);
        s.EndSide = e < 1 ? 360 : e;
        s.EndTop = e < 0.01 ? 360 : e;
    }

    auto abs = [&](const TChartPoint& p, double dy = 0) { return TChartPoint{cx + p.x, cy + p.y + dy}; };
    auto move = [](const TChartPoint& p) { return SvgMove(p.x, p.y); };
    auto line = [](const TChartPoint& p) { return SvgLine(p.x, p.y); };
    auto inner = [&](double Angle) { return donut ? EllipsePoint(Angle, 2 * d, d) : TChartPoint(); };

    TFastString FS(65536);
    // Walls: the faces along a sector's edges that turn towards the viewer.
    for (const TSector& s : sectors) {
        QString path;
        if (!s.Whole) {
            const TChartPoint S = EllipsePoint(s.Start, a, b), E = EllipsePoint(s.EndSide, a, b);
            const TChartPoint S1 = inner(s.Start), E1 = inner(s.EndSide);
            if (S.x < 0)
                path += move(abs(S)) + line(abs(S1)) + u'v' + SvgNumber(WallHeight) + u'l' + SvgNumber(S.x - S1.x) +
                        u' ' + SvgNumber(S.y - S1.y) + u'z';
            if (E.x > 0)
                path += move(abs(E1)) + line(abs(E)) + u'v' + SvgNumber(WallHeight) + line(abs(E1, WallHeight)) + u'z';
        }
        FS.Add(Group(" class=\"sector-side\"", s.Light, s.Dark, path));
    }
    // Rims: the curved outer face below the sector's arc, and the inner one of a donut.
    auto rim = [&](const TSector& s, double A, double B) {
        TChartPoint S{A, 0}, E{-A, 0};
        int large = 0;
        if (!s.Whole) {
            S = EllipsePoint(s.Start, A, B);
            E = EllipsePoint(s.EndSide, A, B);
            large = s.EndSide - s.Start >= 180 ? 1 : 0;
        }
        const TChartPoint S0 = abs(S), E0 = abs(E), S20 = abs(S, WallHeight);
        return move(S0) + SvgArc(A, B, 0, large, 1, E0.x, E0.y) + u'v' + SvgNumber(WallHeight) +
               SvgArc(A, B, 0, large, 0, S20.x, S20.y) + u'z';
    };
    for (const TSector& s : sectors)
        FS.Add(Group("", s.Light, s.Dark, (donut ? rim(s, 2 * d, d) : QString()) + rim(s, a, b)));
    // Tops, each with its label: a line out of the sector's middle and its share.
    for (int32_t i = 0; i < count; ++i) {
        const TSector& s = sectors[i];
        QString path;
        if (s.Whole) {
            path = move(abs({a, 0})) + SvgArc(a, b, 0, 0, 1, cx - a, cy) + SvgArc(a, b, 0, 0, 1, cx + a, cy) + u'z';
            if (donut)
                path += move(abs({2 * d, 0})) + SvgArc(2 * d, d, 0, 0, 0, cx - 2 * d, cy) +
                        SvgArc(2 * d, d, 0, 0, 0, cx + 2 * d, cy) + u'z';
        } else {
            const int large = s.EndTop - s.Start >= 180 ? 1 : 0;
            const TChartPoint S = abs(EllipsePoint(s.Start, a, b)), E = abs(EllipsePoint(s.EndTop, a, b));
            const TChartPoint S1 = abs(inner(s.Start)), E1 = abs(inner(s.EndTop));
            path = move(S1) + line(S) + SvgArc(a, b, 0, large, 1, E.x, E.y) + line(E1);
            if (donut)
                path += SvgArc(2 * d, d, 0, large, 0, S1.x, S1.y);
            path += u'z';
        }
        FS.Add(Group(" class=\"sector-top\"", s.Light, s.Color, path));

        const TChartPoint m = abs(EllipsePoint((s.Start + s.EndTop) / 2, a, b), 10);
        const TChartPoint e{m.x + (m.x - cx) * 0.1, m.y + (m.y - cy) * 0.1};
        const double end = cx >= m.x ? e.x - 20 : e.x + 20;
        FS.Add(QStringLiteral("<path fill=\"none\" stroke=\"%1\" d=\"%2 L%3,%4\"/>")
                   .arg(s.Light, move(m) + line(e), SvgNumber(end), SvgNumber(e.y)));
        const double share = s.Value / total * 100;
        FS.Add(QStringLiteral("<text%1 x=\"%2\" y=\"%3\">")
                   .arg(cx > e.x ? QStringLiteral(" text-anchor=\"end\"") : QString(), SvgNumber(end),
                        SvgNumber(e.y + 5)))
            .Add(SvgText(LeftChars(Row(i)->GetAttr(x), 20) + QStringLiteral(" - ") +
                         FormatFloat(QStringLiteral("0.##"), share) + u'%'))
            .Add(u"</text>");
    }
    FS.Add(u"\r\n").Add(DrawLegend(ASeries, Legend.R)).Add(leftOut);
    return FS.ToString();
}
