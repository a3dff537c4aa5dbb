#pragma once

#include "platform/runtime/date_time.h"

#include <QString>

// Date and time routines of the framework: a date parser driven by a picture, durations
// longer than a day written as hours, the wording of a time stamp relative to today, and
// month and year boundaries.

// s read by the picture format (letters d, m, mmm, yy, yyyy, h, n, s and p; other
// characters are separators); the format "cisco" reads a router log time stamp.
// An empty s gives 0. Raises Exception "Invalid date/time ", "Invalid date " or
// "Invalid time ", each followed by s; number and date encoding errors pass through.
TDateTime StrtoDateFmt(const QString& s, const QString& format);

// A duration as hours:minutes:seconds where the hours may exceed 23 (1.5 gives "36:00:00").
QString LongTimeToStr(TDateTime t);
// The inverse of LongTimeToStr.
TDateTime StrtoLongTime(const QString& s);

// The time stamp worded relative to today ("Вчера в 08:05:00"); the month name comes
// from the format settings.
QString VerbalTime(TDateTime d);

TDateTime MonthStart(TDateTime date);     // first day of the month, 00:00
TDateTime PrevMonthStart(TDateTime date); // first day of the previous month
TDateTime MonthEnd(TDateTime date);       // last day of the month, 00:00
TDateTime YearStart(TDateTime date);      // 1 January of the year
TDateTime YearEnd(TDateTime date);        // 31 December of the year

// The date written by a locale date picture: d, dd (day), ddd, dddd (day names),
// M, MM (month), MMM, MMMM (month names), y, yy, yyyy (year), text in single quotes
// literally ('' is a quote); other characters are copied. Names come from the format
// settings. A date outside years 1..9999 raises Exception.
QString FormatDateLocale(const QString& format, TDateTime date);
