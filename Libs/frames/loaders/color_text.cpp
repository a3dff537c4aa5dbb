/*
 * Turns colour text into a colour number, taking one of two paths by the first character. Text
 * with "#" is cut into channels by its length, and the channels are packed with red lowest; other
 * text is looked up as a platform name and reduced to plain RGB.
 */
#include "Libs/frames/loaders/color_text.h"

#include "platform/graphics/color_names.h"

#include <QPalette>

namespace framework {

namespace {

// The value of Count hex digits of Text at At; -1 when one of them is no hex digit.
int32_t HexDigits(const QString& Text, qsizetype At, qsizetype Count)
{
    int32_t value = 0;
    for (qsizetype i = At; i < At + Count; ++i) {
        const char16_t c = Text[i].unicode();
        const int32_t digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Packs the channels; one negative channel, the mark of a bad digit, turns the whole colour black
// instead of losing that channel alone.
TColor RGBColor(int32_t R, int32_t G, int32_t B)
{
    if (R < 0 || G < 0 || B < 0)
        return 0;
    return TColor(R | (G << 8) | (B << 16));
}

} // namespace

TColor ColorFromText(const QString& Text)
{
    if (Text.startsWith(u'#')) {
        const qsizetype length = Text.size();
        if (length == 4) {
            const int32_t r = HexDigits(Text, 1, 1);
            const int32_t g = HexDigits(Text, 2, 1);
            const int32_t b = HexDigits(Text, 3, 1);
            // Doubling a digit is multiplying by 17: "#f80" gives 255, 136 and 0, packed as
            // 0x0088FF.
            return RGBColor(r < 0 ? -1 : r * 17, g < 0 ? -1 : g * 17, b < 0 ? -1 : b * 17);
        }
        if (length == 7 || length == 8)
            return RGBColor(HexDigits(Text, 1, 2), HexDigits(Text, 3, 2), HexDigits(Text, 5, 2));
        if (length >= 9)
            return RGBColor(HexDigits(Text, 3, 2), HexDigits(Text, 5, 2), HexDigits(Text, 7, 2));
        return 0;
    }
    TColor color = 0;
    if (!IdentToColor(QStringLiteral("cl") + Text, color))
        return 0;
    // The mask keeps the three channel bytes and clears the top one.
    return TColor(ColorToRGB(color, ControlPalette(nullptr)) & 0xFFFFFF);
}

} // namespace framework
