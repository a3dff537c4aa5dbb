// The value scale of bar and map charts: round axis ends and a grid step of a few
// lines, found from the largest and smallest values.
#include "html/reports/charts/chart_processor.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/charts/chart_scale.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// The ends of the data range nearer to 0 than this count as 0.
constexpr double ZeroLimit = 0.00001;

// The first multiple of Unit at or above Limit (Limit > 0), with Count the number of
// units it holds, at least one. Limit lies within 20 units of 0 (Unit is a twentieth of
// the power of ten above it), so the count stays small; the tolerance keeps a quotient
// such as 0.3 / 0.05 on its whole number.
double CountUp(double Unit, double Limit, int32_t& Count)
{
    double k = std::ceil(Limit / Unit - 1e-9);
    if (!(k >= 1))
        k = 1;
    Count = int32_t(std::min(k, 1e6));
    return k * Unit;
}

// One side of the axis for the largest distance Limit from 0: its end (the first
// twentieth of the power of ten above Limit that reaches it) and its step, halved when
// the end is fewer than five twentieths away.
double AxisEnd(double Limit, double& Step)
{
    const double unit = std::pow(10.0, std::ceil(std::log10(Limit))) / 20;
    int32_t count = 0;
    const double end = CountUp(unit, Limit, count);
    Step = count < 5 ? unit / 2 : unit;
    return end;
}

} // namespace

TChartAxis::TChartAxis(double AAxisMin, double AAxisMax, double Length)
    : AxisMin(AAxisMin)
{
    // A positive miny at or above the largest value leaves no range: every value stands
    // at the axis' start rather than at an infinite distance.
    if (AAxisMax > AAxisMin)
        K = Length / (AAxisMax - AAxisMin);
}

int32_t TChartAxis::Pixels(double v) const
{
    const double pixels = v * K;
    if (!std::isfinite(pixels))
        return 0;
    return int32_t(RoundHalfEven(std::clamp(pixels, -1e7, 1e7)));
}

void TChartProcessor::CalcScale(const THtXMLNode* ASeries, double MinV, double& Step, double& AxisMin,
                                double& AxisMax, double MaxV) const
{
    if (ASeries && ASeries->HasAttribute(u"miny"))
        MinV = TextValue(ASeries->GetAttr(u"miny"));
    if (ASeries && ASeries->HasAttribute(u"maxy"))
        MaxV = TextValue(ASeries->GetAttr(u"maxy"));
    const bool minZero = std::fabs(MinV) < ZeroLimit;
    // Nothing on either side (every value 0): the axis runs from 0 to 1.
    if (MaxV <= 0 && minZero)
        MaxV = 1;
    // A largest value of 0 or below has no power of ten above it: the positive side
    // stays empty and the negative side gives the step.
    Step = 0;
    AxisMax = MaxV > 0 ? AxisEnd(MaxV, Step) : 0;
    AxisMin = 0;
    if (!minZero) {
        double minStep = 0;
        const double end = AxisEnd(std::fabs(MinV), minStep);
        AxisMin = MinV < 0 ? -end : end;
        Step = std::max(Step, minStep);
    }
    if ((AxisMax - AxisMin) / Step > 10)
        Step *= 2;
}
