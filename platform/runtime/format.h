#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

// One argument of Format: a whole number, a floating number or a text.
struct TFormatArg
{
    TFormatArg(int32_t V) : Value(int64_t(V)) {}
    TFormatArg(uint32_t V) : Value(int64_t(V)) {}
    TFormatArg(int64_t V) : Value(V) {}
    TFormatArg(double V) : Value(V) {}
    TFormatArg(const QString& V) : Value(V) {}
    std::variant<int64_t, QString, double> Value;
    // A variant argument: a number for "%s" is written as its text, and a text for a
    // number type is read as a number (raising EConvertError when it is none).
    bool IsVariant = false;

    static TFormatArg Variant(TFormatArg Arg)
    {
        Arg.IsVariant = true;
        return Arg;
    }
};

// The platform's Format: each specifier "%" [index ":"] ["-"] [width] ["." precision]
// type takes the next argument (or the one at index, counting on from there), with the
// types d (decimal, the precision being the least count of digits), u (the same,
// unsigned), x (upper-case hexadecimal) and s (text, the precision being the most
// characters) for whole numbers and texts, and for floating numbers f (fixed), n (fixed
// with thousands separators), e (scientific, "1.5E+003") and g (the shortest text), the
// precision being the decimals of f and n (2 by default) and the significant digits of e
// and g (15 by default); a whole number is taken where a floating one is asked for. The
// width pads with blanks on the left, or on the right after "-". "%%" gives "%". A
// specifier without its argument, or whose argument is of another kind, raises
// EConvertError "Format '<format>' invalid or incompatible with argument".
QString Format(const QString& Fmt, std::initializer_list<TFormatArg> Args);
QString Format(const QString& Fmt, const std::vector<TFormatArg>& Args);

// The platform's number picture: "0" a digit always written, "#" a digit written only
// when it is significant, "." the decimal point (dropped when no fraction digit follows),
// "," anywhere in the integer part groups thousands with the settings' separator, "E+0"
// or "E-0" an exponent, '...' and "..." quoted literals; every other character is kept as
// it stands. Up to three sections split by ";" serve positive, negative and zero values.
// The minus of a negative value goes after the blanks that lead the text ("  -5", never
// "-  5"). Halves round away from zero. An empty picture gives the shortest text (FloatToStr).
QString FormatFloat(const QString& Fmt, double Value);
