// ParseDateTimeByFormat: reading a date-time by a letter format.
#include "html/markup/strings/text_routines.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

namespace {

// A number field as the parser holds it: 16 bits, unsigned.
uint16_t ReadField(const QString& part)
{
    // Trimming lets a padded field through: the two characters " 5" read as 5.
    const int32_t v = StrToInt(part.trimmed());
    // The check comes before the cast, which would otherwise wrap silently: 65536 would become 0.
    if (v < 0 || v > 65535)
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<uint16_t>(v);
}

// The month of a three-letter English name, 0 when unknown.
int MonthOfName(QStringView name)
{
    // Reads positions 0 to 2 without a length check, so the caller must pass at least three
    // characters.
    const auto lower = [&](int i) { return name[i].toLower().unicode(); };
    const char16_t c0 = lower(0), c1 = lower(1), c2 = lower(2);
    switch (c0) {
    case u'j':
        // The second letter singles out January; June and July share "ju" and are told apart by
        // the third.
        if (c1 == u'a')
            return 1;
        if (c2 == u'n')
            return 6;
        if (c2 == u'l')
            return 7;
        break;
    case u'f':
        if (c1 == u'e')
            return 2;
        break;
    case u'm':
        if (c2 == u'r')
            return 3;
        if (c2 == u'y')
            return 5;
        break;
    case u'a':
        if (c1 == u'p')
            return 4;
        if (c1 == u'u')
            return 8;
        break;
    case u's':
        if (c1 == u'e')
            return 9;
        break;
    case u'o':
        if (c1 == u'c')
            return 10;
        break;
    case u'n':
        if (c1 == u'o')
            return 11;
        break;
    case u'd':
        if (c1 == u'e')
            return 12;
        break;
    default:
        break;
    }
    return 0;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Router time stamps: everything up to the first "=" and one "*" go; the rest is either
// "07:08:09.123 UTC Wed Mar 5 2014" (clock first, date last) or "Mar  5 2014 07:08:09"
// (date first). Both become "07:08:09 Mar 5 2014".
TDateTime ParseRouterStamp(const QString& text)
{
    // Without a "=" indexOf gives -1, so mid starts at 0 and keeps the whole text.
    QString t = text.mid(text.indexOf(u'=') + 1).trimmed();
    if (t.startsWith(u'*'))
        t.remove(0, 1);
    QString clock, date;
    if (!t.isEmpty() && !IsDigit(t[0])) {
        // "Mar  5 2014" fills exactly 11 characters because the day is padded to two places.
        date = t.left(11).trimmed();
        clock = t.mid(11).trimmed().left(8);
    } else {
        clock = t.left(8);
        // The last 11 characters hold a date with a two-digit day; with a one-digit day they start
        // with a space, which trimmed removes.
        date = t.right(11).trimmed();
    }
    // Goes back through the general parser with an ordinary format, so the "cisco" branch is not
    // entered again.
    return ParseDateTimeByFormat(clock + u' ' + date, QStringLiteral("hh:nn:ss mmm d yyyy"));
}

} // namespace

TDateTime ParseDateTimeByFormat(const QString& text, const QString& format)
{
    if (text.isEmpty())
        return 0;
    if (format == QLatin1String("cisco"))
        return ParseRouterStamp(text);

    const qsizetype textLen = text.size();
    const qsizetype formatLen = format.size();
    // Past the end this gives a null character, so the look-ahead below needs no bounds checks.
    const auto at = [&](qsizetype i) { return i < formatLen ? format[i] : QChar(); };
    uint16_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    bool hasDate = false, hasTime = false, afternoon = false, morning = false;

    qsizetype f = 0; // format cursor, 0-based
    qsizetype i = 0; // text cursor, 0-based
    // Stops when either side runs out, and fields not reached stay 0: "07:08" read by "hh:nn:ss"
    // gives 07:08:00.
    while (f < formatLen && i < textLen) {
        const QChar c = format[f];
        if (c == u'd') {
            hasDate = true;
            if (at(f + 1) == u'd') {
                day = ReadField(text.mid(i, 2));
                f += 2;
                i += 2;
            } else if (i < textLen - 1 && !IsDigit(text[i + 1])) {
                // A single "d" takes one character when the next is not a digit, so "5 2014" gives
                // 5 and leaves the cursor on the space.
                day = ReadField(text.mid(i, 1));
                f += 1;
                i += 1;
            } else {
                // Otherwise two characters are taken, which covers "15" as well as the padded "
                // 5".
                day = ReadField(text.mid(i, 2));
                f += 1;
                i += 2;
            }
        } else if (c == u'm') {
            hasDate = true;
            if (at(f + 2) == u'm') {
                // With fewer than three characters left the month stays 0, as for an unknown name,
                // and the date check below rejects it.
                if (textLen - i >= 3)
                    month = static_cast<uint16_t>(MonthOfName(QStringView(text).mid(i, 3)));
                f += 3;
                i += 3;
            } else {
                month = ReadField(text.mid(i, 2));
                f += 2;
                i += 2;
            }
        } else if (c == u'y') {
            hasDate = true;
            if (at(f + 2) == u'y') {
                if (textLen - i < 4)
                    throw Exception(QStringLiteral("Invalid date/time ") + text);
                year = ReadField(text.mid(i, 4));
                f += 4;
                i += 4;
            } else {
                year = ReadField(text.mid(i, 2));
                // Two-digit years run from 1960 to 2059: 59 becomes 2059 and 60 becomes 1960.
                year += year < 60 ? 2000 : 1900;
                f += 2;
                i += 2;
            }
        } else if (c == u'h' || c == u'n' || c == u's') {
            hasTime = true;
            // Minutes have the letter "n" because "m" is taken by the month.
            const uint16_t v = ReadField(text.mid(i, 2));
            (c == u'h' ? hour : c == u'n' ? minute : second) = v;
            f += 2;
            i += 2;
        } else if (c == u'p') {
            // Only the first letter of the two-character mark counts; anything but "p" or "a"
            // leaves the hour as read.
            const char16_t mark = text[i].toLower().unicode();
            afternoon = mark == u'p';
            morning = mark == u'a';
            f += 2;
            i += 2;
        } else {
            // Any other format character skips one text character without comparing them, so "/"
            // in the format also passes over "-" in the text.
            f += 1;
            i += 1;
        }
    }

    TDateTime result = 0;
    if (hasDate) {
        // A format with any date letter must supply both day and month, since a field never read
        // is still 0 and fails here.
        if (month < 1 || month > 12 || day < 1 || day > 31 || year > 9999)
            throw Exception(QStringLiteral("Invalid date ") + text);
        result = EncodeDate(year, month, day);
    }
    if (hasTime) {
        // 12 pm stays 12, while 1 pm becomes 13.
        if (afternoon && hour < 12)
            hour += 12;
        else if (morning && hour == 12)
            hour = 0; // 12 am is midnight
        // Checked after the am/pm shift, so the limits apply to the 24-hour value.
        if (hour > 23 || minute > 59 || second > 59)
            throw Exception(QStringLiteral("Invalid time ") + text);
        // The time is added as a fraction of a day: 18:00:00 is 64800 / 86400 = 0.75.
        result += (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    }
    return result;
}
