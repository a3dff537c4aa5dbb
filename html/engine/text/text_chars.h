#pragma once

#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The character classes text runs lay out by, and their rounding of widths.

// Blanks: the control characters and the space (codes up to 32).
inline bool IsBlankChar(QChar c)
{
    return c.unicode() <= u' ';
}

// Text of blanks only (also the empty text): nothing to show where white space collapses.
inline bool IsBlankRun(QStringView s)
{
    return std::all_of(s.begin(), s.end(), IsBlankChar);
}

// The characters that end a word: line feed, carriage return and space.
inline bool IsBreakChar(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r';
}

// Whole pixels of a width, rounded up (limited to the Integer range).
inline int32_t CeilPixels(double w)
{
    if (!(w > 0))
        return 0;
    if (w >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // Truncated, and one more for a fraction (std::ceil is a library call on the baseline
    // x86-64 target, and wrapping rounds every word).
    const auto whole = int32_t(w);
    return double(whole) < w ? whole + 1 : whole;
}
