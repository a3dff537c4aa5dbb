/*
 * Turns a chart's markup into svg text in two steps that must run in this order. Parse builds the
 * XML tree, reads the settings and collects the rows, either from the markup or through a SQL
 * adapter. GenerateHTML then reads the size and passes the first series to the drawing method for
 * its type. The drawing methods share the row list, the value parsing and formatting, the legend
 * writer and a program-wide palette, which has to be rebuilt before colours are taken from it.
 */
#include "html/reports/charts/chart_processor.h"

#include "html/markup/css/colors.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/nodes/html_node.h"
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/charts/chart_svg.h"
#include "html/reports/adapters/datapacket_conversion.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_document.h"
#include "platform/runtime/conversions.h"
#include "platform/data/data_set.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"

#include <cmath>
#include <limits>

namespace {

// The first child element of Node, or nil.
THtXMLNode* FirstElement(const THtXMLNode* Node)
{
    if (Node)
        for (int32_t i = 0; i < Node->Count(); ++i)
            if (!Node->GetNode(i)->Name.isEmpty())
                return Node->GetNode(i);
    return nullptr;
}

} // namespace

TChartProcessor::TChartProcessor() = default;

TChartProcessor::~TChartProcessor() = default;

void TChartProcessor::Parse(const QString& html)
{
    // Element has to be set before this call: without it there is no document, the cast below
    // yields null, and the default adapter is used instead of the report's.
    Document = Element ? Element->Root() : nullptr;
    if (auto* report = dynamic_cast<THtReportDocument*>(Document))
        Adapter = report->GetAdapter(QString());
    else
        Adapter = THtReportAdapter(DefaultSQLAdapter());
    // Packet owns the tree that Series and, for rowdata charts, fRows point into, so it must live
    // as long as they are used.
    Packet = std::make_unique<THtXMLNode>(html);
    // Only the first element under series is drawn. Without one Series is null, and GenerateHTML
    // writes an svg with nothing inside.
    Series = FirstElement(Packet->NodebyName(u"series"));
    GridColor = Packet->HasAttribute(u"gridcolor") ? Packet->GetAttr(u"gridcolor") : QStringLiteral("#ddd");
    Direction = Packet->GetAttr(u"direction") == u"rtl" ? cdRTL : cdLTR;
    ValueFormat = Packet->HasAttribute(u"valueformat") ? Packet->GetAttr(u"valueformat")
                                                       : QStringLiteral("# ### ### ##0.##");
    LoadRows();
}

// Fills fRows with pointers to nodes, not copies: they belong to Packet when the markup has
// rowdata, otherwise to SQLPacket. Rowdata wins when both sources are present, and the query is
// then not run.
void TChartProcessor::LoadRows()
{
    fRows.clear();
    fRowsFromAdapter = false;
    if (THtXMLNode* rowdata = Packet->NodebyName(u"rowdata")) {
        Rows = rowdata;
        for (int32_t i = 0; i < rowdata->Count(); ++i) {
            THtXMLNode* row = rowdata->GetNode(i);
            // Nameless nodes are the text between rows. The class test is by prefix, so "total"
            // and "totals" both keep a summary row from being drawn as one more item.
            if (!row->Name.isEmpty() && !row->GetAttr(u"class").startsWith(u"total"))
                fRows.append(row);
        }
        return;
    }
    // Reached only without rowdata, so a chart that carries its own rows needs no adapter.
    if (!Adapter)
        throw Exception(QStringLiteral("No SQL adapter available"));
    const THtXMLNode* sql = Packet->NodebyName(u"sql");
    if (!sql)
        return;
    // The text runs as written (no template pass); its parameters take the report's
    // values as a table's do.
    const QString text = sql->GetValue();
    Dataset = Adapter->CreateDataset(text, SQLParamValues(text, nullptr, dynamic_cast<THtReportDocument*>(Document)),
                                     nullptr);
    if (!Dataset)
        return;
    // The data set goes back to the adapter also when its conversion fails.
    struct TRelease
    {
        TChartProcessor& P;
        ~TRelease()
        {
            // Runs on each way out from here on: the return for an inactive data set, an exception
            // in the conversion, and the normal end. The rows outlast it because they point into
            // SQLPacket, not into the data set.
            THtSQLAdapter* adapter = P.Adapter.get();
            if (adapter->fDataset == P.Dataset)
                adapter->fDataset = nullptr; // the adapter must not give it back a second time
            adapter->DestroyDataset(P.Dataset);
            P.Dataset = nullptr;
        }
    } release{*this};
    if (!Dataset->Active())
        return;
    SQLPacket = DatasetToDatapacket(*Dataset, 0);
    Rows = SQLPacket->NodebyName(u"ROWDATA");
    if (Rows)
        for (int32_t i = 0; i < Rows->Count(); ++i)
            fRows.append(Rows->GetNode(i));
    // Set only once a query's result has been converted; TChartElement uses it to decide whether
    // braces are written as character references.
    fRowsFromAdapter = true;
}

QString TChartProcessor::GenerateHTML()
{
    const QString widthText = Packet->GetAttr(u"width");
    const QString heightText = Packet->GetAttr(u"height");
    // The drawing methods lay out by these two numbers, so they are set before any of them is
    // called.
    width = StrToInt(widthText);
    height = StrToInt(heightText);
    const QString type = Series ? Series->GetAttr(u"type") : QString();
    TFastString FS(4096);
    FS.Add(u"<svg style=\"")
        .Add(SvgText(QStringLiteral("width: ") + widthText + QStringLiteral("; height: ") + heightText))
        .Add(u"\" class=\"")
        .Add(SvgText(type))
        .Add(u"\">");
    // The type is matched exactly, including case; an unknown one leaves the svg empty.
    if (type == u"pie")
        FS.Add(DrawPie(Series));
    else if (type == u"vbar" || type == u"bar")
        FS.Add(DrawBars(Series));
    else if (type == u"map")
        FS.Add(DrawMap(Series));
    FS.Add(u"</svg>");
    return FS.ToString();
}

// Overwrites the shared palette, so it has to run before this chart's first ItemColor call.
// HueStep is the caller's default, which a hue_step attribute replaces.
void TChartProcessor::BuildPalette(int32_t HueStep)
{
    const THtXMLNode* colors = Packet->NodebyName(u"colors");
    uint32_t start = 0xFFF05050;
    int32_t saturationStep = 10;
    if (colors) {
        if (colors->HasAttribute(u"start"))
            start = ParseHtmlColor(colors->GetAttr(u"start"));
        if (colors->HasAttribute(u"hue_step"))
            HueStep = StrToInt(colors->GetAttr(u"hue_step"));
        if (colors->HasAttribute(u"saturation_step"))
            saturationStep = StrToInt(colors->GetAttr(u"saturation_step"));
    }
    auto& palette = ChartPalette();
    palette[0] = u'#' + ColorToHexText(start);
    THSVColor hsv;
    RGBToHSV(start, hsv);
    for (int32_t i = 1; i < ChartPaletteSize; ++i) {
        hsv.Hue += HueStep;
        // Past 360 the hue goes back by 310 rather than a full turn, so the next round falls
        // between the earlier hues, with the saturation changed as well. From hue 0 in steps of
        // 11, entry 32 has 352 and entry 33 would have 363, which becomes 53. A negative step is
        // left to run down without this correction.
        if (hsv.Hue > 360 && HueStep > 0) {
            hsv.Hue -= 310;
            hsv.Saturation += saturationStep;
        }
        palette[i] = u'#' + ColorToHexText(HSVToRGB(hsv));
    }
}

QString TChartProcessor::ItemColor(int32_t i) const
{
    // Colours repeat after the palette's end: item 50 gets the colour of item 0. The index must
    // not be negative.
    return ChartPalette()[i % ChartPaletteSize];
}

double TChartProcessor::RowValue(int32_t Index, const QString& Name) const
{
    return TextValue(Row(Index)->GetAttr(Name));
}

double TChartProcessor::TextValue(QString text)
{
    text = text.trimmed();
    // A comma counts as a decimal mark, so "12,5" reads as 12.5. Text that is still no number,
    // such as an empty one, gives 0.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The value axis ends at the next power of ten above the largest value, and a step
    // is a twentieth of it: values near the end of the double range would make it
    // infinite, so they count as 0 like any other number out of range.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e307)
        return 0;
    return value;
}

QString TChartProcessor::FormatValue(double Value) const
{
    return FormatNumber(ValueFormat, Value);
}

QString TChartProcessor::FormatNumber(const QString& Pattern, double Value)
{
    const QString text = FormatFloat(Pattern, Value);
    // Only the blanks in front are dropped; those between groups of digits stay.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    return text.mid(lead);
}

// Draws one line per item from R's top down. Without Items the labels and bold values come from
// the rows; with Items the texts stand alone, without a value column.
QString TChartProcessor::DrawLegend(const THtXMLNode* ASeries, const TRect& R, const QStringList* Items,
                                    bool CutLabels) const
{
    const bool rtl = Direction == cdRTL;
    // Right-to-left mirrors the offsets from R's right edge, and the end anchor makes the texts
    // run leftwards from their x.
    const int32_t circleX = rtl ? R.Right - 20 : R.Left + 20;
    const int32_t textX = rtl ? R.Right - 30 : R.Left + 30;
    const int32_t valueX = rtl ? R.Right - 140 : R.Left + 140;
    const QString anchor = rtl ? QStringLiteral(" text-anchor=\"end\"") : QString();
    const QString x = ASeries ? ASeries->GetAttr(u"x") : QString();
    const QString y = ASeries ? ASeries->GetAttr(u"y") : QString();
    const int32_t count = Items ? int32_t(Items->size()) : RowCount();
    TFastString FS(4096);
    for (int32_t i = 0; i < count; ++i) {
        // The step of 20 matches the item height the pie and the map pass to CalcLegendRect. With
        // R.Top at 10, item 2 has its top at 50, its circle centred at 66 and its text baseline at
        // 70.
        const int32_t top = R.Top + 20 * i;
        const QString label = Items ? Items->at(i) : Row(i)->GetAttr(x);
        FS.Add(QStringLiteral("<circle r=\"5\" cx=\"%1\" cy=\"%2\" fill=\"%3\"/>")
                   .arg(circleX)
                   .arg(top + 16)
                   .arg(ItemColor(i)));
        FS.Add(QStringLiteral("<text%1 x=\"%2\" y=\"%3\">").arg(anchor).arg(textX).arg(top + 20))
            .Add(SvgText(CutLabels ? LeftChars(label, 18) : label))
            .Add(u"</text>");
        if (!Items)
            FS.Add(QStringLiteral("<text%1 style=\"font-weight: bold\" x=\"%2\" y=\"%3\">")
                       .arg(anchor)
                       .arg(valueX)
                       .arg(top + 20))
                .Add(SvgText(FormatValue(RowValue(i, y))))
                .Add(u"</text>");
    }
    return FS.ToString();
}

std::unique_ptr<THtXMLNode> TChartProcessor::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

// The processor's plain fields; the others are objects and records without a text form.
const THtPropertyTable<TChartProcessor>& TChartProcessor::PropertyTable()
{
    // Built once, on the first call. The text names are given apart from the members, so renaming
    // a member does not change its name in the text form.
    static const THtPropertyTable<TChartProcessor> table{
        HtField("width", &TChartProcessor::width),
        HtField("height", &TChartProcessor::height),
        HtField("GridColor", &TChartProcessor::GridColor),
        HtField("Direction", &TChartProcessor::Direction),
        HtField("ValueFormat", &TChartProcessor::ValueFormat),
    };
    return table;
}
