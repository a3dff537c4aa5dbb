#pragma once

#include "platform/graphics/system_colors.h"

#include <cstdint>

class QWidget;

// Colour arithmetic on the engine's 32-bit colours: alpha in bits 24-31, red in bits
// 16-23, green in bits 8-15, blue in bits 0-7.

struct THSVColor
{
    double Hue = 0;        // 0 to 360
    double Saturation = 0; // 0 to 100
    double Value = 0;      // 0 to 100
};

// R * 65536 + G * 256 + B, alpha 0.
inline uint32_t MakeRGB(uint8_t R, uint8_t G, uint8_t B)
{
    return (static_cast<uint32_t>(R) << 16) | (static_cast<uint32_t>(G) << 8) | B;
}

// Each channel moves Percent % of the way towards 255 (rounded to nearest); alpha 0.
uint32_t LightenColor(uint32_t C, int32_t Percent);
// Each channel loses Percent % of its value (rounded to nearest); alpha 0.
uint32_t DarkenColor(uint32_t C, int32_t Percent);

// A colour without saturation gets hue 300.
void RGBToHSV(uint32_t C, THSVColor& V);
// Back to a colour with alpha 0; channels round to nearest with halves to even.
uint32_t HSVToRGB(const THSVColor& V);

// A platform colour (red in the low byte, or a system colour) as an opaque engine
// colour; system colours come from the control's palette (the application's when
// Control is null).
uint32_t ThemedColorToARGB(const QWidget* Control, TColor Color);
