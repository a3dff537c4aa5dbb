#pragma once

#include "platform/runtime/text_compare.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstddef>

// Keys are lower-cased one UTF-16 unit at a time (LowerUnit, the platform's fixed case
// rule), the same way for stored keys and for looked-up text, so that a key can be found
// from any spelling without building a lower-cased copy.
inline bool SameLowered(QStringView a, QStringView b) noexcept
{
    if (a.size() != b.size())
        return false;
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (pa[i] != pb[i] && LowerUnit(pa[i]) != LowerUnit(pb[i]))
            return false;
    return true;
}

// The text lower-cased unit by unit; shares s when it is already lower-case.
inline QString LoweredText(const QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (LowerUnit(p[i]) != p[i]) {
            QString lowered = s;
            char16_t* q = reinterpret_cast<char16_t*>(lowered.data());
            for (qsizetype j = i; j < lowered.size(); ++j)
                q[j] = LowerUnit(q[j]);
            return lowered;
        }
    }
    return s;
}

// A hash of the lower-cased text (FNV-1a over the lowered units).
inline size_t LoweredHash(QStringView s) noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : s) {
        h ^= LowerUnit(c.unicode());
        h *= 1099511628211ull;
    }
    return h;
}
