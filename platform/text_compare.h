#pragma once

#include <QStringView>

// Ordinal text comparisons. CompareStr compares UTF-16 units; CompareText first folds the
// ASCII letters a..z to upper case and leaves every other unit as it is, so neither
// depends on the locale. Results are <0, 0 or >0.
int CompareStr(QStringView a, QStringView b) noexcept;
int CompareText(QStringView a, QStringView b) noexcept;
bool SameText(QStringView a, QStringView b) noexcept;

inline char16_t AsciiUpper(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}
