/*
 * Compares and case-maps text one UTF-16 unit at a time. In the comparisons the first differing
 * unit decides, and when the common prefix matches, the shorter text comes first. The equality
 * tests and AnsiCompareStr are built on them.
 */
#include "platform/runtime/text_compare.h"

#include <algorithm>

int CompareStr(QStringView a, QStringView b) noexcept
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareText(QStringView a, QStringView b) noexcept
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = AsciiUpper(pa[i]);
        const char16_t cb = AsciiUpper(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameText(QStringView a, QStringView b) noexcept
{
    // Folding maps one unit to one unit, so texts of different length cannot match and skip the
    // scan.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

namespace {

template <class Map>
QString MapUnits(QStringView s, Map map)
{
    // The buffer starts uninitialized, so the loop must write every unit.
    QString out(s.size(), Qt::Uninitialized);
    char16_t* q = reinterpret_cast<char16_t*>(out.data());
    const char16_t* p = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        q[i] = map(p[i]);
    return out;
}

} // namespace

int AnsiCompareText(QStringView a, QStringView b) noexcept
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        // Lower-casing puts '_' (0x5F) before the letters, while CompareText's upper-casing puts
        // it after them, so a list sorted by one cannot be searched by the other.
        const char16_t ca = LowerUnit(pa[i]);
        const char16_t cb = LowerUnit(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int AnsiCompareStr(QStringView a, QStringView b) noexcept
{
    const int folded = AnsiCompareText(a, b);
    // "a" and "A" fold to equal, then CompareStr returns 1 because 0x61 > 0x41.
    return folded != 0 ? folded : CompareStr(a, b);
}

bool AnsiSameText(QStringView a, QStringView b) noexcept
{
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

QString AnsiUpperCase(QStringView s)
{
    return MapUnits(s, UpperUnit);
}

QString AnsiLowerCase(QStringView s)
{
    return MapUnits(s, LowerUnit);
}
