/*
 * Adjusts colours channel by channel and converts between packed RGB and HSV, with hue in degrees
 * and saturation and value from 0 to 100. The lighten and darken helpers share MapChannels, which
 * clamps each result and leaves the top byte 0. ThemedColorToARGB instead returns an opaque
 * colour.
 */
#include "html/markup/graphics/color_helpers.h"

#include "platform/runtime/rounding.h"

#include <QPalette>

#include <algorithm>

namespace {

uint32_t Channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFFu;
}

uint32_t ClampByte(int32_t v)
{
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

template <class F>
uint32_t MapChannels(uint32_t C, F f)
{
    return (ClampByte(f(static_cast<int32_t>(Channel(C, 16)))) << 16) |
           (ClampByte(f(static_cast<int32_t>(Channel(C, 8)))) << 8) |
           ClampByte(f(static_cast<int32_t>(Channel(C, 0))));
}

uint32_t RoundByte(double v)
{
    return ClampByte(static_cast<int32_t>(RoundHalfEven(v)));
}

} // namespace

uint32_t LightenColor(uint32_t C, int32_t Percent)
{
    // Moves each channel towards 255 by a share of the distance left: 100 at 20 percent gains 31
    // and becomes 131.
    return MapChannels(C, [Percent](int32_t c) { return c + MulDiv(255 - c, Percent, 100); });
}

uint32_t DarkenColor(uint32_t C, int32_t Percent)
{
    return MapChannels(C, [Percent](int32_t c) { return c - MulDiv(c, Percent, 100); });
}

void RGBToHSV(uint32_t C, THSVColor& V)
{
    const double r = Channel(C, 16);
    const double g = Channel(C, 8);
    const double b = Channel(C, 0);
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double s = max == 0 ? 0 : delta * 255 / max;
    double h;
    // Equal channels make delta 0, so this branch comes before the divisions; a grey ends up with
    // hue 300 after the wrap below.
    if (s == 0)
        h = -60;
    else if (r == max)
        h = 60 * ((g - b) / delta);
    else if (g == max)
        h = 60 * ((b - r) / delta + 2);
    else
        h = 60 * ((r - g) / delta + 4);
    if (h < 0)
        h += 360;
    V.Hue = h;
    V.Saturation = s * 100 / 255;
    V.Value = max * 100 / 255;
}

uint32_t HSVToRGB(const THSVColor& V)
{
    const double c = V.Value * 255 / 100;
    if (V.Saturation == 0) {
        const uint32_t grey = RoundByte(c);
        return (grey << 16) | (grey << 8) | grey;
    }
    // d counts sixths of a degree, so each 360 of it is one 60-degree sector: hue 90 gives 540,
    // sector 1 and f 0.5.
    const int64_t d = RoundHalfEven(V.Hue * 6);
    const int64_t sector = d / 360;
    const double f = static_cast<double>(d % 360) / 360;
    const double S = V.Saturation;
    const uint32_t v = RoundByte(c);
    // p is the lowest channel; q falls and t rises across a sector as f grows.
    const uint32_t p = RoundByte(2.55 * V.Value * (100 - S) / 100);
    const uint32_t q = RoundByte(2.55 * V.Value * (100 - S * f) / 100);
    const uint32_t t = RoundByte(2.55 * V.Value * (100 - S * (1 - f)) / 100);
    uint32_t r, g, b;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return (r << 16) | (g << 8) | b;
}

uint32_t ThemedColorToARGB(const QWidget* Control, TColor Color)
{
    const uint32_t bgr = ColorToRGB(Color, ControlPalette(Control));
    // Red sits in the low byte of bgr, so the outer channels swap: 0x0000FF gives 0xFFFF0000.
    return 0xFF000000u | (Channel(bgr, 0) << 16) | (Channel(bgr, 8) << 8) | Channel(bgr, 16);
}
