#pragma once

#include <cstdint>
#include <initializer_list>

// The text style set of fonts: bold, italic, underline, strike-out. Its byte value has
// bit n set for member n, which is also the style value of the drawing layer's fonts.
enum TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

class TFontStyles
{
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> members)
    {
        for (TFontStyle s : members)
            fBits |= uint8_t(1u << s);
    }
    static constexpr TFontStyles FromByte(uint8_t bits)
    {
        TFontStyles result;
        result.fBits = bits & 0x0F;
        return result;
    }

    constexpr bool Contains(TFontStyle s) const { return (fBits >> s) & 1u; }
    constexpr void Include(TFontStyle s) { fBits |= uint8_t(1u << s); }
    constexpr void Exclude(TFontStyle s) { fBits &= uint8_t(~(1u << s)); }
    constexpr bool Empty() const { return fBits == 0; }
    constexpr uint8_t Byte() const { return fBits; }

    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    uint8_t fBits = 0;
};
