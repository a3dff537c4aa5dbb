#pragma once

#include "platform/runtime/geometry.h"

#include <cstdint>

// Where a chart's legend stands beside its drawing.
enum TLegendPosition : uint8_t { lpNone, lpLeft, lpRight, lpTop, lpBottom };

// The legend of a chart: its place and how its items are arranged.
struct THtChartLegend
{
    TLegendPosition Position = lpNone;
    TRect R;
    int32_t Cols = 0;
    int32_t Lines = 0;
    int32_t Count = 0;
    int32_t ItemWidth = 0;
    int32_t ItemHeight = 0;

    // Places ACount items of AItemWidth x AItemHeight on the Position side of SR and takes
    // their room from SR, which is left to the drawing.
    void CalcLegendRect(TRect& SR, int32_t ACount, int32_t AItemWidth, int32_t AItemHeight);
};
