#pragma once

#include <QString>
#include <array>

// The colours of the last chart drawn, as "#RRGGBB" texts: every chart rebuilds it, and
// the library's end empties it.
inline constexpr int ChartPaletteSize = 50;
std::array<QString, ChartPaletteSize>& ChartPalette();
void ClearChartPalette();
