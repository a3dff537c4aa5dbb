/*
 * Keeps one palette for the whole program, built on first use and handed out by reference.
 */
#include "html/reports/charts/chart_palette.h"

std::array<QString, ChartPaletteSize>& ChartPalette()
{
    static std::array<QString, ChartPaletteSize> palette;
    return palette;
}

void ClearChartPalette()
{
    for (QString& entry : ChartPalette())
        entry.clear();
}
