// Map charts: the regions of an SVG map given in the report, coloured through style
// rules by the class of each row's value, with a legend of the classes' ranges.
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_processor.h"
#include "html/reports/charts/chart_svg.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/format.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The legend's number of ranges, and so the number of classes.
constexpr int32_t Classes = 10;

// The elements below Node by id, the first in document order for each id (as a
// depth-first search finds them).
void IndexIds(THtXMLNode* Node, QHash<QString, THtXMLNode*>& Ids)
{
    for (int32_t i = 0; i < Node->Count(); ++i) {
        THtXMLNode* child = Node->GetNode(i);
        if (child->Name.isEmpty())
            continue;
        if (child->HasAttribute(u"id") && !Ids.contains(child->GetAttr(u"id")))
            Ids.insert(child->GetAttr(u"id"), child);
        IndexIds(child, Ids);
    }
}

} // namespace

QString TChartProcessor::DrawMap(const THtXMLNode* ASeries)
{
    THtXMLNode* map = ASeries->NodebyName(u"map");
    if (!map)
        return QString();
    const int32_t mapWidth = StrToInt(map->GetAttr(u"width"));
    BuildPalette(11);
    const QString x = ASeries->GetAttr(u"x");
    const QString y = ASeries->GetAttr(u"y");
    double MinV = 0, MaxV = 0;
    for (int32_t i = 0; i < RowCount(); ++i) {
        MinV = std::min(MinV, double(RowValue(i, y)));
        MaxV = std::max(MaxV, double(RowValue(i, y)));
    }
    double Step = 0, AxisMin = 0, AxisMax = 0;
    CalcScale(ASeries, MinV, Step, AxisMin, AxisMax, MaxV);
    const bool logarithmic = ASeries->GetAttr(u"logarithmic") == u"true";
    const double q = logarithmic ? std::log10(AxisMax - AxisMin) : AxisMax - AxisMin;
    // A range of no length (or, logarithmic, of 1 or less) has one class.
    const bool ranged = q > 0;

    // A row's class is the legend range its value falls in, so that the legend's colours
    // are the map's: a tenth of the range each, linear or by powers of ten. Values off
    // the range (miny or maxy cut it) take the nearest class.
    auto classOf = [&](double v) {
        if (!ranged || !(v > AxisMin))
            return 0;
        const double position = logarithmic ? std::log10(v - AxisMin) : v - AxisMin;
        const double c = std::floor(position / q * Classes);
        return int32_t(std::clamp(c, 0.0, double(Classes - 1)));
    };

    const QString hint = ASeries->GetAttr(u"hint");
    QHash<QString, THtXMLNode*> ids;
    if (!hint.isEmpty())
        IndexIds(map, ids);
    TFastString style(4096);
    for (int32_t i = 0; i < RowCount(); ++i) {
        const QString id = Row(i)->GetAttr(x);
        style.Add(u"#")
            .Add(CssIdentifier(id))
            .Add(u" {fill: ")
            .Add(ItemColor(classOf(RowValue(i, y))))
            .Add(u"}\r\n");
        if (THtXMLNode* region = hint.isEmpty() ? nullptr : ids.value(id))
            region->SetAttr(QStringLiteral("title"), region->GetAttr(u"title") + Row(i)->GetAttr(hint));
    }

    // The legend: the values of each class, from the axis' start (which a negative
    // value moves below 0). The blanks the pattern leaves before a short number are
    // dropped; the items are written whole, as a cut range would show a wrong number.
    auto valueAt = [&](double r) {
        const double v = AxisMin + (logarithmic ? std::pow(10.0, r) : r);
        return FormatNumber(QStringLiteral("# ### ### ##0.##"), v);
    };
    QStringList items;
    for (int32_t i = 0; ranged && i < Classes; ++i)
        items.append(valueAt(q * i / Classes) + QStringLiteral(" - ") + valueAt(q * (i + 1) / Classes));
    Legend.Position = lpRight;
    TRect SR{0, 0, mapWidth, 500};
    Legend.CalcLegendRect(SR, int32_t(items.size()), 200, 20);
    map->AddNode(std::make_unique<THtXMLNode>(QStringLiteral("<g>") + DrawLegend(ASeries, Legend.R, &items, false) +
                                              QStringLiteral("</g>")));
    map->Name = QStringLiteral("g");

    TFastString FS(65536);
    FS.Add(u"<style>").Add(style.ToString()).Add(u"</style>");
    map->FastCode(FS);
    return FS.ToString();
}
