#pragma once

#include "html/markup/xml/object_to_xml.h"
#include "html/reports/charts/chart_legend.h"
#include "html/reports/adapters/report_adapter.h"
#include "platform/lists/object_base.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDataSet;
class THTMLNode;
class THtXMLNode;
struct TChartBarPlace;
struct TChartStack;

// Draws one chart of a report as SVG text: reads the chart's markup, loads its rows from
// its rowdata or from the report's adapter, and writes the drawing of its series.
//
// Made for one chart and freed when its SVG is written.
class TChartProcessor : public TObjectBase
{
public:
    enum TDirection : uint8_t { cdLTR, cdRTL };

    TChartProcessor();
    ~TChartProcessor() override;

    // The rows of an adapter's data set, as a data packet; owned.
    std::unique_ptr<THtXMLNode> SQLPacket;
    // The report's adapter, lent by the host.
    THtReportAdapter Adapter;
    // The chart element, and the root of its tree.
    THTMLNode* Element = nullptr;
    THTMLNode* Document = nullptr;
    // The chart's markup; owned.
    std::unique_ptr<THtXMLNode> Packet;
    // The element holding the rows (rowdata or ROWDATA), and the series element.
    THtXMLNode* Rows = nullptr;
    THtXMLNode* Series = nullptr;
    // The data set while its rows are read.
    TDataSet* Dataset = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    QString GridColor;
    TDirection Direction = cdLTR;
    QString ValueFormat;
    THtChartLegend Legend;

    // Reads the chart's markup (html, the chart element written out) and loads its rows.
    // A chart with sql but no adapter raises "No SQL adapter available".
    void Parse(const QString& html);
    void LoadRows();
    // The svg element of the chart. A width or height that is not a whole number raises
    // the conversion error.
    QString GenerateHTML();

    // Fills ChartPalette from the colors element, stepping the hue by HueStep unless the
    // element gives hue_step.
    void BuildPalette(int32_t HueStep);
    QString ItemColor(int32_t i) const;
    // The rows drawn, in order (rowdata rows of a total class left out, and in a pie the
    // rows of a negative value once it is drawn).
    int32_t RowCount() const { return int32_t(fRows.size()); }
    THtXMLNode* Row(int32_t Index) const { return fRows[Index]; }
    // The row's attribute as a number ("." or "," as the decimal point); 0 when it is no
    // number or its magnitude exceeds 1e307.
    double RowValue(int32_t Index, const QString& Name) const;
    // A text read as RowValue reads a row's attribute.
    static double TextValue(QString text);
    // A value as ValueFormat writes it, without the blanks that the pattern's digit
    // groups leave in front of a short number ("7", not "   7").
    QString FormatValue(double Value) const;
    // A value in Pattern, without the blanks that the pattern's digit groups leave in
    // front of a short number.
    static QString FormatNumber(const QString& Pattern, double Value);
    // Whether the rows came from an adapter: their texts are data, not report markup.
    bool RowsFromAdapter() const { return fRowsFromAdapter; }

    // A legend at R: one item per row (label x, bold value y) or, with Items, one per
    // entry.
    // Labels are cut at 18 characters unless CutLabels is false.
    QString DrawLegend(const THtXMLNode* ASeries, const TRect& R, const QStringList* Items = nullptr,
                       bool CutLabels = true) const;
    // The pie or donut of the series. Rows of a negative value are left out (no sector,
    // no legend item) and named at the bottom in a text of class "left-out":
    // "Left out (negative): " + each label and " = " + its value, joined by ", ". Without
    // a value above 0 the pie draws nothing but that text.
    QString DrawPie(const THtXMLNode* ASeries);

    // The value axis of the data range MinV..MaxV (MinV <= 0 <= MaxV), or of the series'
    // miny and maxy: its ends AxisMin and AxisMax and the Step of its grid, Step > 0.
    void CalcScale(const THtXMLNode* ASeries, double MinV, double& Step, double& AxisMin, double& AxisMax,
                   double MaxV) const;
    // The bar chart of a "vbar" (vertical) or "bar" (horizontal) series, plain or stacked.
    QString DrawBars(const THtXMLNode* ASeries);
    // One bar (or stacked segment) of Value at Place, as a group of its three faces.
    QString DrawBar(const TChartBarPlace& Place, double Value, const QString& Color, const QString& Label) const;
    // The categories and series of a stacked chart, the rows of each, and the range of
    // the categories' sums.
    void StackRange(const THtXMLNode* ASeries, TChartStack& Stack, double& MinV, double& MaxV) const;
    // The regions of the series' map coloured by the class of each row's value, with a
    // legend of the classes' ranges.
    QString DrawMap(const THtXMLNode* ASeries);

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<TChartProcessor>& PropertyTable();

private:
    // Takes the rows whose Y is negative out of the rows drawn; answers the text naming
    // them, empty when there are none.
    QString LeaveOutNegativeRows(const QString& X, const QString& Y);

    QList<THtXMLNode*> fRows;
    bool fRowsFromAdapter = false;
};
