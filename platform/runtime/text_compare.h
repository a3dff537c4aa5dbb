#pragma once

#include <QChar>
#include <QString>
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

// Case mapping of one UTF-16 unit by Unicode's simple mapping, the same on every machine.
// Latin, Cyrillic and the other cased alphabets of the basic plane fold alike, and a text
// mapped unit by unit keeps its length (no "ß" to "SS").
inline char16_t LowerUnit(char16_t c) noexcept
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    return QChar::toLower(c);
}

inline char16_t UpperUnit(char16_t c) noexcept
{
    if (c < 0x80)
        return AsciiUpper(c);
    return QChar::toUpper(c);
}

// The platform's locale-aware operations, made one fixed rule so that no result depends
// on the machine's locale: case is mapped unit by unit as above, and texts are ordered by
// their lower-cased units. AnsiCompareStr tells case apart only between texts that are
// equal ignoring case ("A" < "a" < "B"), so a list in its order is also in
// AnsiCompareText's order and either can search it.
int AnsiCompareText(QStringView a, QStringView b) noexcept;
int AnsiCompareStr(QStringView a, QStringView b) noexcept;
bool AnsiSameText(QStringView a, QStringView b) noexcept;
QString AnsiUpperCase(QStringView s);
QString AnsiLowerCase(QStringView s);
