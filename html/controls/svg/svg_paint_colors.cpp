/*
 * Turns a shape's style into the colours and pen width it paints with. The three colour functions
 * share WithAlpha and leave their output untouched when they return false; SVGShapeColor leaves
 * out the element's opacity by passing 1.
 */
#include "html/controls/svg/svg_paint_colors.h"

#include "html/controls/svg/svg_style.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamped(float v)
{
    // std::clamp would let not-a-number through, so it is caught first and counts as transparent.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

bool NearZero(float v)
{
    return std::fabs(v) < 1e-5f;
}

uint32_t WithAlpha(uint32_t Color, float Opacity, float ElementOpacity)
{
    // Rounded twice: opacity 0.5 gives 127.5, so A is 128, and an own alpha of 128 then gives
    // 64.25, so 64.
    const double A = double(RoundHalfEven(255.0 * Clamped(Opacity) * Clamped(ElementOpacity)));
    const uint32_t own = Color >> 24;
    const auto alpha = uint32_t(RoundHalfEven(A * own / 255.0));
    return (alpha << 24) | (Color & 0x00FFFFFFu);
}

} // namespace

bool SVGFillColor(const TSVGElementStyle& S, uint32_t& Color)
{
    if (S.Fill == 0 || S.Fill == SVGNoColor || NearZero(S.FillOpacity))
        return false;
    Color = WithAlpha(S.Fill, S.FillOpacity, S.Opacity());
    return true;
}

bool SVGStrokeColor(const TSVGElementStyle& S, uint32_t& Color)
{
    if (S.Stroke == SVGNoColor || NearZero(S.StrokeOpacity))
        return false;
    Color = WithAlpha(S.Stroke == 0 ? 0xFF000000u : S.Stroke, S.StrokeOpacity, S.Opacity());
    return true;
}

float SVGStrokeWidth(const TSVGElementStyle& S)
{
    if (NearZero(S.StrokeWidth.fValue) || S.StrokeWidth.fValue < 0)
        return 1;
    return float(std::max(0, S.StrokeWidth.MeasureToPixels()));
}

bool SVGShapeColor(uint32_t Color, float Opacity, uint32_t& Out)
{
    if (Color == SVGNoColor || NearZero(Opacity))
        return false;
    Out = WithAlpha(Color == 0 ? 0xFF000000u : Color, Opacity, 1);
    return true;
}
