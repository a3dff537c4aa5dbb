#pragma once

#include <cstdint>

// Where values fall along a chart's value axis of Length pixels from AxisMin to AxisMax.
struct TChartAxis
{
    TChartAxis() = default;
    TChartAxis(double AAxisMin, double AAxisMax, double Length);

    double AxisMin = 0;
    // Pixels per unit; 0 when the axis has no range to spread over.
    double K = 0;

    // The pixel offset of v from the axis' start, a whole number.
    int32_t P(double v) const { return Pixels(v - AxisMin); }
    // v × K as a whole number of pixels; values far off the axis are held to a few
    // million pixels, so that they stay whole numbers and short texts.
    int32_t Pixels(double v) const;
};
