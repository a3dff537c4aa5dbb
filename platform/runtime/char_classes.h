#pragma once

#include <cstdint>

// ASCII character classes used by the scanners. None depends on the locale.

inline bool IsAsciiDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}

inline char16_t AsciiLower(char16_t c) noexcept
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// The value of a hexadecimal digit in either case; -1 for any other character.
inline int32_t HexDigitValue(char16_t c) noexcept
{
    if (IsAsciiDigit(c))
        return c - u'0';
    const char16_t lower = AsciiLower(c);
    if (lower >= u'a' && lower <= u'f')
        return lower - u'a' + 10;
    return -1;
}
