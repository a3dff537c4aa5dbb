/*
 * Expands a format text by walking it once, copying plain characters and replacing each specifier
 * by its argument's text. Format parses a specifier, takes the argument at next, lets Converted
 * adapt it when it is a variant, and then insists on the kind the type needs. Digits writes the
 * whole numbers and Fixed the f and n types, and padding to the width comes last, whatever the
 * type. A broken specifier or an argument of the wrong kind ends in Invalid, which quotes the
 * whole format.
 */
#include "platform/runtime/format.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

[[noreturn]] void Invalid(const QString& Fmt)
{
    throw EConvertError(QStringLiteral("Format '") + Fmt + QStringLiteral("' invalid or incompatible with argument"));
}

// Reads the digits at i; -1 when there are none.
int32_t ReadNumber(const QString& Fmt, qsizetype& i)
{
    // -1 tells "no number" from a written 0: "%.0f" asks for no decimals, "%f" gets two.
    int64_t n = -1;
    while (i < Fmt.size() && Fmt[i].isDigit() && Fmt[i].unicode() < 128) {
        n = (n < 0 ? 0 : n) * 10 + (Fmt[i].unicode() - '0');
        if (n > 1000000)
            n = 1000000; // a width beyond reason is held, not overflowed
        ++i;
    }
    return int32_t(n);
}

QString Digits(int64_t V, char Type, int32_t Precision)
{
    const bool negative = V < 0 && Type == 'd';
    // The minus is taken in unsigned arithmetic, because the lowest int64_t has no positive
    // counterpart; u keeps only the low 32 bits, so -1 reads 4294967295.
    const uint64_t magnitude =
        Type == 'd' ? (negative ? 0 - uint64_t(V) : uint64_t(V)) : Type == 'u' ? uint64_t(uint32_t(V)) : uint64_t(V);
    // A negative Integer reads as its 32-bit pattern in hexadecimal, as the platform has it.
    const uint64_t pattern = V < 0 && V >= INT32_MIN ? uint64_t(uint32_t(V)) : uint64_t(V);
    QString digits = Type == 'x' ? QString::number(pattern, 16).toUpper() : QString::number(magnitude);
    // The precision counts digits without the sign: -5 at precision 3 gives "-005".
    if (Precision > digits.size())
        digits = QString(Precision - digits.size(), u'0') + digits;
    return negative ? u'-' + digits : digits;
}

// Fixed text with the settings' decimal separator and, when asked, thousands groups.
QString Fixed(double V, int32_t Decimals, bool Groups)
{
    QString text = QString::number(V, 'f', std::min(Decimals, 18));
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = FormatSettings().DecimalSeparator;
    else
        point = text.size();
    // Going from right to left keeps the places still to come valid: 1234567 takes separators at
    // 4, then at 1, and none at 0.
    if (Groups)
        for (qsizetype k = point - 3; k > 0; k -= 3)
            text.insert(k, FormatSettings().ThousandSeparator);
    // "-0.00" is written without its sign.
    const bool nonZero = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    // The sign is judged on the rounded text, so -0.001 with two decimals gives "0.00".
    return negative && nonZero ? u'-' + text : text;
}

// A variant argument as the type asks for it.
TFormatArg Converted(const TFormatArg& arg, char type)
{
    if (type == 's') {
        if (const int64_t* n = std::get_if<int64_t>(&arg.Value))
            return TFormatArg(IntToStr(*n));
        if (const double* d = std::get_if<double>(&arg.Value))
            return TFormatArg(FloatToStr(*d));
        return arg;
    }
    const QString* text = std::get_if<QString>(&arg.Value);
    // A variant that already holds a number passes as it is; Format still refuses a double for d,
    // u or x.
    if (!text)
        return arg;
    if (type == 'd' || type == 'u' || type == 'x')
        return TFormatArg(StrToInt64(*text));
    return TFormatArg(StrToFloat(*text));
}

} // namespace

QString Format(const QString& Fmt, std::initializer_list<TFormatArg> Args)
{
    return Format(Fmt, std::vector<TFormatArg>(Args));
}

QString Format(const QString& Fmt, const std::vector<TFormatArg>& args)
{
    QString out;
    out.reserve(Fmt.size());
    size_t next = 0;
    for (qsizetype i = 0; i < Fmt.size(); ++i) {
        if (Fmt[i] != u'%') {
            out += Fmt[i];
            continue;
        }
        if (++i >= Fmt.size())
            Invalid(Fmt);
        if (Fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        // Digits here may be an index or a width, and only a ":" after them tells, so p looks
        // ahead while i stays: "%2:s" picks argument 2, counted from 0, while "%2s" reads the 2
        // again as the width.
        qsizetype p = i;
        const int32_t index = ReadNumber(Fmt, p);
        if (index >= 0 && p < Fmt.size() && Fmt[p] == u':') {
            // Later specifiers count on from here: "%1:s %s" takes arguments 1 and 2.
            next = size_t(index);
            i = p + 1;
        }
        const bool leftAlign = i < Fmt.size() && Fmt[i] == u'-';
        if (leftAlign)
            ++i;
        const int32_t width = ReadNumber(Fmt, i);
        int32_t precision = -1;
        if (i < Fmt.size() && Fmt[i] == u'.') {
            ++i;
            precision = ReadNumber(Fmt, i);
        }
        // The format may have ended inside the specifier, so this must come before Fmt[i] and
        // args[next] are read.
        if (i >= Fmt.size() || next >= args.size())
            Invalid(Fmt);
        const char type = char(Fmt[i].toLower().unicode());
        TFormatArg arg = args[next++];
        if (arg.IsVariant)
            arg = Converted(arg, type);
        QString text;
        if (type == 's') {
            if (!std::holds_alternative<QString>(arg.Value))
                Invalid(Fmt);
            text = std::get<QString>(arg.Value);
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
        } else if (type == 'd' || type == 'u' || type == 'x') {
            if (!std::holds_alternative<int64_t>(arg.Value))
                Invalid(Fmt);
            text = Digits(std::get<int64_t>(arg.Value), type, precision);
        } else if (type == 'f' || type == 'n' || type == 'e' || type == 'g') {
            double v = 0;
            if (const double* d = std::get_if<double>(&arg.Value))
                v = *d;
            else if (const int64_t* n = std::get_if<int64_t>(&arg.Value))
                v = double(*n);
            else
                Invalid(Fmt);
            if (type == 'f' || type == 'n') {
                text = Fixed(v, precision < 0 ? 2 : precision, type == 'n');
            } else if (type == 'e') {
                // "d.dddE+ddd": the precision counts the significant digits.
                const int32_t digits = precision < 1 ? 15 : std::min(precision, 18);
                // Qt counts the decimals, one fewer than the significant digits: 1500 at precision
                // 2 gives "1.5E+03", and the exponent is then filled to "1.5E+003".
                text = QString::number(v, 'e', digits - 1).toUpper();
                const qsizetype e = text.indexOf(u'E');
                if (e >= 0) {
                    QString exponent = text.mid(e + 2);
                    while (exponent.size() < 3)
                        exponent.prepend(u'0');
                    text = text.left(e + 2) + exponent;
                }
                text.replace(u'.', FormatSettings().DecimalSeparator);
            } else {
                text = precision < 1 || precision >= 15 ? FloatToStr(v)
                                                        : QString::number(v, 'g', precision).toUpper().replace(
                                                              u'.', FormatSettings().DecimalSeparator);
            }
        } else {
            Invalid(Fmt);
        }
        // A missing width is -1 and pads nothing; a text longer than the width is kept whole.
        if (width > text.size())
            text = leftAlign ? text + QString(width - text.size(), u' ') : QString(width - text.size(), u' ') + text;
        out += text;
    }
    return out;
}
