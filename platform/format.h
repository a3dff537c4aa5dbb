#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>

// One argument of Format: a whole number or a text.
struct TFormatArg
{
    TFormatArg(int32_t V) : Value(int64_t(V)) {}
    TFormatArg(uint32_t V) : Value(int64_t(V)) {}
    TFormatArg(int64_t V) : Value(V) {}
    TFormatArg(const QString& V) : Value(V) {}
    std::variant<int64_t, QString> Value;
};

// The platform's Format for whole numbers and texts: each specifier
// "%" [index ":"] ["-"] [width] ["." precision] type takes the next argument (or the one
// at index, counting on from there), with the types d (decimal, the precision being the
// least count of digits), u (the same, unsigned), x (upper-case hexadecimal) and s (text,
// the precision being the most characters); the width pads with blanks on the left, or on
// the right after "-". "%%" gives "%". A specifier without its argument, or whose
// argument is of the other kind, raises EConvertError
// "Format '<format>' invalid or incompatible with argument".
QString Format(const QString& Fmt, std::initializer_list<TFormatArg> Args);
