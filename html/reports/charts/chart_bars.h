#pragma once

#include "html/reports/charts/chart_scale.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Where one bar of a bar chart stands: the band of its category, the value axis, and
// the line its front face starts from.
struct TChartBarPlace
{
    bool Vertical = true;
    bool RTL = false;
    TChartAxis Axis;
    double Band = 0;     // the category's width (vertical) or height (horizontal)
    int32_t Inset = 0;   // the room between the band's edges and the bar
    double Position = 0; // the band's left (vertical) or top (horizontal) edge
    double Base = 0;     // the bar's starting line across the value axis
};

// A row of a stacked chart by the indices of its category and series.
struct TChartStackRow
{
    int32_t Category = 0;
    int32_t Series = 0;
    int32_t Row = 0;
};

// The categories and series of a stacked bar chart, each sorted and without repeats,
// and the rows ordered by category, then series, then their order in the data.
struct TChartStack
{
    QStringList Categories;
    QStringList Series;
    std::vector<TChartStackRow> Rows;
};
