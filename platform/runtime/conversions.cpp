/*
 * Turns numbers and dates into text and text back into numbers, following the format settings for
 * separators and names. The Try functions do the parsing and leave the caller's value alone on
 * failure; the StrTo functions wrap them and raise EConvertError, or give a default.
 * FormatDateTime walks its format from left to right, one token at a time, and calls itself for
 * tokens that stand for a whole format from the settings.
 */
#include "platform/runtime/conversions.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

QString IntToStr(int64_t value)
{
    return QString::number(value);
}

bool TryStrToInt64(const QString& text, int64_t& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the base prefix, so "-$FF" reads as -255.
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "+" or "0x", is no number.
    if (i >= t.size())
        return false;
    uint64_t acc = 0;
    // Negative numbers reach one further than positive ones, so the lowest int64 can be read.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < t.size(); ++i) {
        char16_t c = t[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Tests before multiplying, so acc cannot wrap. For 9223372036854775808, acc is
        // 922337203685477580 at the last digit, 8: the positive limit gives (limit - 8) / 10 =
        // 922337203685477579, which is less, so it fails; with a minus sign the quotient equals
        // acc and it passes.
        if (acc > (limit - digit) / base)
            return false;
        acc = acc * base + digit;
    }
    // Negated while unsigned, since the lowest int64 has no positive counterpart.
    value = negative ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
    return true;
}

bool TryStrToInt(const QString& text, int32_t& value)
{
    int64_t v = 0;
    // Hexadecimal text is not wrapped into the sign bit: "$FFFFFFFF" is 4294967295 and fails here.
    if (!TryStrToInt64(text, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

int64_t StrToInt64(const QString& text)
{
    int64_t v = 0;
    if (!TryStrToInt64(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

int32_t StrToIntDef(const QString& text, int32_t defaultValue)
{
    int32_t v = 0;
    // Text that is out of range gives the default too, not only text that is no number.
    return TryStrToInt(text, v) ? v : defaultValue;
}

QString FloatToStr(double value)
{
    // Named by hand; TryStrToFloat does not read these names back.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 15 significant digits as printf's "%.15G" writes them, without its locale and
    // multi-precision work (a data packet writes one per cell of a float column).
    char buf[64];
    const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, qsizetype(written.ptr - buf));
    // Trailing zeros stay out of the mantissa, but exponents come as e+05: the platform
    // writes E+5.
    int e = s.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        // The exponent starts with its sign, then has at least two digits. Zeros are dropped from
        // the front but the last digit stays: 1.5e-07 becomes 1.5E-7.
        QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 1 && exponent[0] == u'0')
            exponent.remove(0, 1);
        s = mantissa + u'E' + sign + exponent;
    }
    s.replace(u'.', FormatSettings().DecimalSeparator);
    return s;
}

bool TryStrToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QChar sep = FormatSettings().DecimalSeparator;
    if (sep != u'.') {
        // With a comma as separator "1,5" is read and "1.5" is refused, rather than both being
        // taken for the same number.
        if (t.contains(u'.'))
            return false;
        t.replace(sep, u'.');
    }
    for (QChar c : t) {
        char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
            return false;
    }
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

double StrToFloat(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

namespace {

QString Pad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

bool StartsWithCI(const QString& s, int pos, QLatin1StringView word)
{
    // Near the end of the text mid gives a shorter view, which cannot match, so callers need no
    // length check.
    return QStringView(s).mid(pos).startsWith(word, Qt::CaseInsensitive);
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime value)
{
    const TFormatSettings& fs = FormatSettings();
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);

    // An am/pm token anywhere makes the hours 12-hour based.
    bool twelveHour = format.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive) ||
                      format.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive) ||
                      format.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
    int displayHour = hour;
    if (twelveHour) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        displayHour = hour % 12;
        if (displayHour == 0)
            displayHour = 12;
    }

    QString out;
    // Set by an hour token so that a following "m" or "mm" means minutes. Separators, quoted text
    // and am/pm marks leave it set, while the other date and time tokens clear it: in "hh:mm mm"
    // the first "mm" is the minute and the second the month.
    bool lastWasHour = false;
    int i = 0;
    const int n = format.size();
    // Length of the run of one letter from i on, in either case; c must be lower case.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        QChar c = format[i];
        QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied as it stands and ends at the same kind of quote, so "o'clock"
            // in double quotes keeps its apostrophe. Without a closing quote the rest of the
            // format is literal.
            int end = format.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lc == u'a') {
            if (StartsWithCI(format, i, QLatin1StringView("am/pm"))) {
                out += hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                // The case of the token's first letter decides the case of the mark; the two
                // letters just written are replaced.
                if (format[i].isUpper())
                    out = out.left(out.size() - 2) + (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
                i += 5;
                continue;
            }
            if (StartsWithCI(format, i, QLatin1StringView("a/p"))) {
                QChar m = hour < 12 ? u'a' : u'p';
                out += format[i].isUpper() ? m.toUpper() : m;
                i += 3;
                continue;
            }
            if (StartsWithCI(format, i, QLatin1StringView("ampm"))) {
                out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
                i += 4;
                continue;
            }
        }
        // An "a" that begins none of the marks above gets here too and is copied as a plain
        // letter.
        int len = run(lc);
        if (lc == u'y') {
            // For 2005, "y" and "yy" give 05, and three or more give 2005.
            out += len <= 2 ? Pad2(year % 100) : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == u'm') {
            if (lastWasHour && len <= 2) {
                out += len == 2 ? Pad2(minute) : QString::number(minute);
            } else if (len == 1) {
                out += QString::number(month);
            } else if (len == 2) {
                out += Pad2(month);
            } else if (len == 3) {
                out += fs.ShortMonthNames[month - 1];
            } else {
                out += fs.LongMonthNames[month - 1];
            }
            lastWasHour = false;
        } else if (lc == u'd') {
            // Five letters stand for the short date format and six or more for the long one. The
            // formats in the settings must not lead back to themselves through such runs or
            // through "c", or the recursion would not end.
            if (len == 1)
                out += QString::number(day);
            else if (len == 2)
                out += Pad2(day);
            else if (len == 3)
                out += fs.ShortDayNames[DayOfWeek(value) - 1];
            else if (len == 4)
                out += fs.LongDayNames[DayOfWeek(value) - 1];
            else if (len == 5)
                out += FormatDateTime(fs.ShortDateFormat, value);
            else
                out += FormatDateTime(fs.LongDateFormat, value);
            lastWasHour = false;
        } else if (lc == u'h') {
            out += len >= 2 ? Pad2(displayHour) : QString::number(displayHour);
            lastWasHour = true;
        } else if (lc == u'n') {
            out += len >= 2 ? Pad2(minute) : QString::number(minute);
            lastWasHour = false;
        } else if (lc == u's') {
            out += len >= 2 ? Pad2(second) : QString::number(second);
            lastWasHour = false;
        } else if (lc == u'z') {
            // For 7 milliseconds "z" gives 7 and "zzz" gives 007.
            out += len >= 3 ? QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0')) : QString::number(msec);
            lastWasHour = false;
        } else if (lc == u'c') {
            out += FormatDateTime(fs.ShortDateFormat, value);
            // At exactly midnight only the date is written. The inner call picks 12 or 24 hours
            // from its own format, not from this one.
            if (hour || minute || second || msec)
                out += u' ' + FormatDateTime(fs.LongTimeFormat, value);
            len = 1;
        } else if (c == u'/') {
            out += fs.DateSeparator;
            len = 1;
        } else if (c == u':') {
            out += fs.TimeSeparator;
            len = 1;
        } else {
            out += c;
            // Takes one character at a time, so that a repeated one is copied as often as it
            // stands in the format.
            len = 1;
        }
        i += len;
    }
    return out;
}
