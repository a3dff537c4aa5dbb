#pragma once

#include <QStringView>
#include <cstdint>
#include <span>
#include <type_traits>

// The value names of an enumeration, in ordinal order: each name is the enumeration's
// short prefix followed by the keyword without hyphens ("dsBlock", "dsInlineBlock").
// Declare the table next to the enumeration:
//
//   enum TDisplayStyle { dsNone, dsBlock, dsInlineBlock };
//   inline constexpr const char* DisplayStyleNames[] = {"dsNone", "dsBlock", "dsInlineBlock"};
//   inline constexpr TEnumInfo DisplayStyleInfo{"TDisplayStyle", DisplayStyleNames};
struct TEnumInfo
{
    const char* Name;
    std::span<const char* const> Names;
};

// Removes every "-" from text and looks the result up among the names, ignoring ASCII
// case. value receives the ordinal, -1 when unknown; returns value >= 0. Callers put
// the prefix in front of the keyword themselves: TextToEnumValue(u"ds" + keyword, ...).
bool TextToEnumValue(QStringView text, const TEnumInfo& info, int32_t& value);
// The same for the text prefix + keyword, without building it.
bool TextToEnumValue(const char* prefix, QStringView keyword, const TEnumInfo& info, int32_t& value);

// The same for a typed enumeration; value is written only when the name is known.
template <class E>
    requires std::is_enum_v<E>
bool TextToEnumValue(QStringView text, const TEnumInfo& info, E& value)
{
    int32_t ordinal = -1;
    if (!TextToEnumValue(text, info, ordinal))
        return false;
    value = static_cast<E>(ordinal);
    return true;
}
template <class E>
    requires std::is_enum_v<E>
bool TextToEnumValue(const char* prefix, QStringView keyword, const TEnumInfo& info, E& value)
{
    int32_t ordinal = -1;
    if (!TextToEnumValue(prefix, keyword, info, ordinal))
        return false;
    value = static_cast<E>(ordinal);
    return true;
}
