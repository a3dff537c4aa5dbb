/*
 * Builds a text from a format and a list of whole numbers and texts. Format copies plain
 * characters, reads the numbers of each specifier with ReadNumber, renders whole numbers through
 * Digits and pads the outcome. The argument position moves on with each specifier unless an index
 * resets it. A mismatch ends in Invalid, which throws, so the caller gets no partial text.
 */
#include "platform/format.h"

#include "platform/exception.h"

#include <climits>
#include <vector>

namespace {

[[noreturn]] void Invalid(const QString& Fmt)
{
    throw EConvertError(QStringLiteral("Format '") + Fmt + QStringLiteral("' invalid or incompatible with argument"));
}

// Reads the digits at i; -1 when there are none.
int32_t ReadNumber(const QString& Fmt, qsizetype& i)
{
    int64_t n = -1;
    // isDigit() also accepts digits of other scripts; the bound of 128 leaves the ASCII ones, for
    // which subtracting '0' gives the value.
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
    // Only 'd' shows a sign. Its magnitude is negated as an unsigned number, because negating the
    // smallest int64_t would overflow.
    const bool negative = V < 0 && Type == 'd';
    const uint64_t magnitude =
        Type == 'd' ? (negative ? 0 - uint64_t(V) : uint64_t(V)) : Type == 'u' ? uint64_t(uint32_t(V)) : uint64_t(V);
    // A negative Integer reads as its 32-bit pattern in hexadecimal, as the platform has it.
    const uint64_t pattern = V < 0 && V >= INT32_MIN ? uint64_t(uint32_t(V)) : uint64_t(V);
    QString digits = Type == 'x' ? QString::number(pattern, 16).toUpper() : QString::number(magnitude);
    // Zeros go in before the sign, so the precision counts digits alone: -5 with precision 3 gives
    // "-005".
    if (Precision > digits.size())
        digits = QString(Precision - digits.size(), u'0') + digits;
    return negative ? u'-' + digits : digits;
}

} // namespace

QString Format(const QString& Fmt, std::initializer_list<TFormatArg> Args)
{
    const std::vector<TFormatArg> args(Args);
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
        // A number here may be an index or a width. It is read through p, and i moves past it only
        // if ":" follows; for "%2d" the 2 is read again below as the width.
        qsizetype p = i;
        const int32_t index = ReadNumber(Fmt, p);
        if (index >= 0 && p < Fmt.size() && Fmt[p] == u':') {
            // Later specifiers count on from here: "%1:s %s" takes arguments 1 and 2, counted from
            // 0.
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
        // This must come before the type and the argument are read, as either may lie past its
        // end.
        if (i >= Fmt.size() || next >= args.size())
            Invalid(Fmt);
        const char type = char(Fmt[i].toLower().unicode());
        const TFormatArg& arg = args[next++];
        QString text;
        if (type == 's') {
            if (!std::holds_alternative<QString>(arg.Value))
                Invalid(Fmt);
            text = std::get<QString>(arg.Value);
            // A precision of 0 empties the text, while -1, meaning none given, leaves it whole.
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
        } else if (type == 'd' || type == 'u' || type == 'x') {
            if (!std::holds_alternative<int64_t>(arg.Value))
                Invalid(Fmt);
            text = Digits(std::get<int64_t>(arg.Value), type, precision);
        } else {
            Invalid(Fmt);
        }
        // Padding comes after the precision has done its work: "%5.3d" with 7 gives two blanks and
        // "007". A text longer than the width is not cut.
        if (width > text.size())
            text = leftAlign ? text + QString(width - text.size(), u' ') : QString(width - text.size(), u' ') + text;
        out += text;
    }
    return out;
}
