/*
 * Converts between calendar fields and TDateTime through a count of days from 1 January of year 1,
 * shifted by kDateDelta. The decoders and DayOfWeek read a value through SplitDateTime, so they
 * agree on its day and on rounding to the millisecond. For values before day 0 the whole part is
 * the day and the size of the fraction is the time, a rule that EncodeDateTime and SplitDateTime
 * must share.
 */
#include "platform/runtime/date_time.h"

#include "platform/runtime/exception.h"

#include <cmath>

namespace {

// Counting 1 January of year 1 as day 1, 30 December 1899 (the platform's day 0) is day 693594.
constexpr int64_t kDateDelta = 693594;

int64_t DaysBeforeYear(int64_t year)
{
    int64_t y = year - 1;
    // The earlier years give 365 days each plus their leap days: for 2001, 730000 + 500 - 20 + 5 =
    // 730485.
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The whole milliseconds of a value, rounded, split into day and time of day. The
// fraction of a negative date counts forward from its day, as the platform has it.
void SplitDateTime(TDateTime value, int64_t& days, int64_t& msecOfDay)
{
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    days = static_cast<int64_t>(whole);
    msecOfDay = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
    // Rounding can reach a full day of 86400000 ms: 2.9999999999 becomes day 3 at 0 ms, which
    // keeps DecodeTime from giving hour 24.
    if (msecOfDay >= static_cast<int64_t>(MSecsPerDay)) {
        msecOfDay -= static_cast<int64_t>(MSecsPerDay);
        days += value < 0 ? -1 : 1;
    }
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    days += day - 1;
    // 30 December 1899 has 693593 days before it, and 693593 + 1 - 693594 is 0.
    result = static_cast<double>(days + 1 - kDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    result = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    TDateTime date = EncodeDate(year, month, day);
    TDateTime time = EncodeTime(hour, minute, second, msec);
    // Day -1 at 06:00 is -1 - 0.25 = -1.25.
    return date >= 0 ? date + time : date - time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    int64_t days = 0, msec = 0;
    SplitDateTime(value, days, msec);
    int64_t n = days + kDateDelta - 1; // days since 1 January of year 1
    if (n < 0) {
        year = month = day = 0;
        return;
    }
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    int64_t y = 1;
    y += 400 * (n / 146097);
    n %= 146097;
    // The last day of a 400-year cycle has n = 146096, and 146096 / 36524 is 4; the cap keeps 31
    // December 2000 in its own century.
    int64_t c = std::min<int64_t>(n / 36524, 3);
    y += 100 * c;
    n -= c * 36524;
    y += 4 * (n / 1461);
    n %= 1461;
    // The last day of a leap year gives 1460 / 365 = 4, so the cap keeps it from turning into the
    // next year.
    int64_t k = std::min<int64_t>(n / 365, 3);
    y += k;
    n -= k * 365;
    year = static_cast<int>(y);
    month = 1;
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    int64_t days = 0, ms = 0;
    SplitDateTime(value, days, ms);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value)
{
    int64_t days = 0, ms = 0;
    SplitDateTime(value, days, ms);
    // Day 0 (30 December 1899) was a Saturday.
    int64_t d = ((days + kDateDelta - 1) % 7 + 7) % 7; // 0 = Monday for 1 January of year 1
    // Day 0 gives d = 5 for Saturday, which becomes 7; the + 7 above keeps days before year 1 from
    // giving a negative d.
    return static_cast<int>((d + 1) % 7) + 1;
}
