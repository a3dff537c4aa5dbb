#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Colours inside the engine are 32-bit ARGB values: alpha in bits 24-31, then red,
// green and blue.

// "Nothing to paint": the value of "transparent" and "none". Painters test for it.
inline constexpr uint32_t clNone = 0x1FFFFFFF;

// One entry of the table of named colours.
struct TColorPair
{
    const char* Name; // lower case
    uint32_t Value;   // 24-bit RGB
};

// The named colours, sorted by name.
inline constexpr int32_t ColorTableSize = 141;
extern const TColorPair ColorTable[ColorTableSize];

// The opaque colour of a name (any letter case), 0 when the name is unknown.
uint32_t ColorByName(QStringView name);

// Colour text: a name, "transparent"/"none" (clNone), "#rgb", "#rrggbb" or "#aarrggbb";
// 0xFF000000 for empty text, 0 for unknown names and unusable hexadecimal forms.
uint32_t ParseHtmlColor(QStringView text);

// The colour of "#" followed by digits, as ParseHtmlColor reads it.
uint32_t ParseHexColor(QStringView digits);

// Six upper-case hexadecimal digits "RRGGBB"; the alpha byte is ignored.
QString ColorToHexText(uint32_t color);
