/*
 * Converts dates, times and durations to and from text, and finds the first and last days of
 * months and years. A date value counts days, with the time of day as its fraction, so whole days
 * are compared through Trunc. VerbalTime words near days itself and passes later or earlier days
 * of the current year to FormatDateLocale. The functions keep no state, but names and the time
 * separator come from FormatSettings, so the same value can read differently under other settings.
 */
#include "Libs/services/text/date_routines.h"

#include "html/markup/strings/text_routines.h"
#include "platform/system/clock.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/rounding.h"

#include <QStringList>
#include <cmath>

// The framework and the markup layer read date pictures alike, so there is one reader.
TDateTime StrtoDateFmt(const QString& s, const QString& format)
{
    return ParseDateTimeByFormat(s, format);
}

QString LongTimeToStr(TDateTime t)
{
    QString text = FormatDateTime(QStringLiteral("hh:mm:ss"), t);
    // The formatted text shows only the hours within the day, so its first two characters give way
    // to the total: 1.5 formats as "12:00:00" and becomes "36" + ":00:00".
    if (t >= 1)
        text = IntToStr(Trunc(t * HoursPerDay)) + text.mid(2);
    return text;
}

namespace {

// "hh:nn:ss" (minutes and seconds optional) in the settings' time separator.
TDateTime ReadTimeOfDay(const QString& text)
{
    const QStringList parts = text.split(FormatSettings().TimeSeparator);
    // Parts that are missing stay 0, so "00" alone reads as midnight. The loop stops at three
    // parts to stay inside the array; a longer text is refused after it.
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size() && i < 3; ++i)
        values[i] = StrToInt(parts[i]);
    if (parts.size() > 3)
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    TDateTime result = 0;
    if (!TryEncodeTime(values[0], values[1], values[2], 0, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return result;
}

} // namespace

TDateTime StrtoLongTime(const QString& s)
{
    const int colon = s.indexOf(u':');
    const QString hoursText = colon < 0 ? s : s.left(colon);
    // Hours are read apart from the rest because a time of day cannot hold more than 23. Empty
    // hours count as 0, so ":30" is half an hour, while "30" without a colon is 30 hours.
    const int hours = hoursText.trimmed().isEmpty() ? 0 : StrToInt(hoursText);
    const QString rest = colon < 0 ? QString() : s.mid(colon);
    // The "00" stands in for the hours already taken, so "36:15:00" passes "00:15:00" to
    // ReadTimeOfDay.
    return hours / HoursPerDay + ReadTimeOfDay(QStringLiteral("00") + rest);
}

QString VerbalTime(TDateTime d)
{
    const TDateTime now = NowDateTime();
    // Calendar days are compared, not elapsed hours: at 00:01, a stamp of 23:59 two minutes
    // earlier already gives -1.
    const int64_t diff = Trunc(d) - Trunc(now);
    QString prefix;
    switch (diff) {
    case 0: prefix = QStringLiteral("Сегодня в "); break;
    case -1: prefix = QStringLiteral("Вчера в "); break;
    case -2: prefix = QStringLiteral("Позавчера в "); break;
    case 1: prefix = QStringLiteral("Завтра в "); break;
    case 2: prefix = QStringLiteral("Послезавтра в "); break;
    default: {
        int year, month, day, nowYear;
        DecodeDate(d, year, month, day);
        // Overwrites month and day, which is harmless because only the two years are compared
        // afterwards.
        DecodeDate(now, nowYear, month, day);
        if (year == nowYear)
            prefix = FormatDateLocale(QStringLiteral("d MMMM"), d) + QStringLiteral(" в ");
        else
            prefix = FormatDateTime(QStringLiteral("dd.mm.yyyy"), d) + u' ';
    }
    }
    return prefix + FormatDateTime(QStringLiteral("hh:nn:ss"), d);
}

TDateTime MonthStart(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    return EncodeDate(year, month, 1);
}

TDateTime PrevMonthStart(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    // January has to step back a year: 15 January 2024 gives 1 December 2023.
    return month == 1 ? EncodeDate(year - 1, 12, 1) : EncodeDate(year, month - 1, 1);
}

TDateTime MonthEnd(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    // The result is midnight at the start of the last day, so a stamp later on that day is greater
    // than it. A range test that includes the whole day must compare with the next day.
    return EncodeDate(year, month, DaysInMonth(year, month));
}

TDateTime YearStart(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    return EncodeDate(year, 1, 1);
}

TDateTime YearEnd(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    // Midnight at the start of 31 December, with the same effect on comparisons as in MonthEnd.
    return EncodeDate(year, 12, 31);
}

QString FormatDateLocale(const QString& format, TDateTime date)
{
    // The last day the calendar encodes is 31 December 9999.
    if (!std::isfinite(date) || date < EncodeDate(1, 1, 1) || date >= EncodeDate(9999, 12, 31) + 1)
        throw Exception(QStringLiteral("Invalid date for the date picture \"%1\"").arg(format));
    const TFormatSettings& fs = FormatSettings();
    int year, month, day;
    DecodeDate(date, year, month, day);
    QString out;
    const int n = format.size();
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted literal; two quotes in a row stand for one quote.
            ++i;
            while (i < n) {
                if (format[i] == u'\'') {
                    // Inside a literal, 'o''clock' gives o'clock. This test must come before the
                    // one for the closing quote, or the literal would end at the first of the
                    // pair.
                    if (i + 1 < n && format[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += format[i++];
            }
            continue;
        }
        // The length of a run of equal letters selects the form, so the whole run is measured
        // before anything is written. For day 5, "d" gives "5" and "dd" gives "05"; four or more
        // letters give the full name.
        int len = 1;
        while (i + len < n && format[i + len] == c)
            ++len;
        if (c == u'd') {
            if (len == 1)
                out += QString::number(day);
            else if (len == 2)
                out += QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
            else if (len == 3)
                out += fs.ShortDayNames[DayOfWeek(date) - 1];
            else
                out += fs.LongDayNames[DayOfWeek(date) - 1];
        } else if (c == u'M') {
            if (len == 1)
                out += QString::number(month);
            else if (len == 2)
                out += QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
            else if (len == 3)
                out += fs.ShortMonthNames[month - 1];
            else
                out += fs.LongMonthNames[month - 1];
        } else if (c == u'y') {
            // For 2005 the results are "5", "05" and, from three letters on, "2005".
            if (len == 1)
                out += QString::number(year % 100);
            else if (len == 2)
                out += QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        } else {
            // Letters are matched case-sensitively, so a lower-case m is copied as text, unlike M.
            out += QString(len, c);
        }
        i += len;
    }
    return out;
}
