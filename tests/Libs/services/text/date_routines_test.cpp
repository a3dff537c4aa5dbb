/*
 * Checks the reading of dates by picture, hour counts longer than a day, relative day wording,
 * month and year boundaries, and formatting with locale names. Expected values are built by DT
 * from calendar parts, so the expectations do not depend on the parser under test. Tests that
 * depend on today's date or on month names first install a fixed clock or Russian settings for
 * their own scope.
 */
#include "Libs/services/text/date_routines.h"
#include "platform/system/clock.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// A TDateTime counts days, with the time of day as the fraction, so date and time are simply
// added. Milliseconds are fixed at 0, so expected values lie on whole seconds.
TDateTime DT(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}

// Russian month names, in the form a date picture writes after the day.
TFormatSettings RussianSettings()
{
    TFormatSettings fs;
    fs.LongMonthNames = {u"января"_qs, u"февраля"_qs, u"марта"_qs,    u"апреля"_qs,
                         u"мая"_qs,    u"июня"_qs,    u"июля"_qs,     u"августа"_qs,
                         u"сентября"_qs, u"октября"_qs, u"ноября"_qs, u"декабря"_qs};
    // The day names start with Sunday at index 0. The short names keep their defaults, which is
    // why MMM and ddd still give "Mar" and "Sat" under these settings.
    fs.LongDayNames = {u"воскресенье"_qs, u"понедельник"_qs, u"вторник"_qs, u"среда"_qs,
                       u"четверг"_qs,     u"пятница"_qs,     u"суббота"_qs};
    return fs;
}

// Returns the message of the raised exception. A call that succeeds gives the marker text instead,
// so a missing error fails the comparison and shows what happened.
QString ErrorOf(const QString& s, const QString& format)
{
    try {
        StrtoDateFmt(s, format);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(DateRoutines, StrtoDateFmtReadsEveryPictureLetter)
{
    // Two-digit years pivot at 60: 59 is read as 2059 and 60 as 1960. An empty text gives 0
    // instead of an error. In the "cisco" stamps neither the .123 fraction nor the zone name
    // changes the result: 12:30:15.123 UTC comes out as exactly 12:30:15.
    struct Case { const char* s; const char* format; TDateTime expected; };
    const Case cases[] = {
        {"05.03.2010", "dd.mm.yyyy", DT(2010, 3, 5)},
        {"5.03.10", "d.mm.yy", DT(2010, 3, 5)},
        {"15.03.10", "d.mm.yy", DT(2010, 3, 15)},
        {"01.02.59", "dd.mm.yy", DT(2059, 2, 1)},
        {"01.02.60", "dd.mm.yy", DT(1960, 2, 1)},
        {"05.03.2014 07:08:09", "dd.mm.yyyy hh:nn:ss", DT(2014, 3, 5, 7, 8, 9)},
        {"12:30:15 mar 1 2010", "hh:nn:ss mmm d yyyy", DT(2010, 3, 1, 12, 30, 15)},
        {"17:45", "hh:nn", EncodeTime(17, 45, 0, 0)}, // a time alone lies on day 0
        // "p" marks the afternoon; 12 am is midnight.
        {"03:15 pm", "hh:nn p", EncodeTime(15, 15, 0, 0)},
        {"10:20 am", "hh:nn p", EncodeTime(10, 20, 0, 0)},
        {"12:05 am", "hh:nn p", EncodeTime(0, 5, 0, 0)},
        {"12:05 pm", "hh:nn p", EncodeTime(12, 5, 0, 0)},
        {"", "dd.mm.yyyy", 0},
        // Router log time stamps, with or without a message before "=".
        {"%SYS-5-CONFIG_I: Configured =*12:30:15.123 UTC Mon Mar 1 2010", "cisco", DT(2010, 3, 1, 12, 30, 15)},
        {"*08:05:00.000 MSK Tue Mar 15 2011", "cisco", DT(2011, 3, 15, 8, 5, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrtoDateFmt(c.s, c.format), c.expected) << c.s << " / " << c.format;

    // The day stays at 2 while the month runs, so a mix-up of the two fields shows in eleven of
    // the twelve rounds.
    const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(StrtoDateFmt(QStringLiteral("%1 02 2011").arg(QLatin1String(months[m - 1])), "mmm dd yyyy"),
                  DT(2011, m, 2))
            << months[m - 1];
}

TEST(DateRoutines, StrtoDateFmtMessages)
{
    // The wording tells the failures apart: text too short for its picture gives "date/time", a
    // part out of range names the date or the time.
    EXPECT_EQ(ErrorOf("05.03.10", "dd.mm.yyyy"), "Invalid date/time 05.03.10");
    EXPECT_EQ(ErrorOf("31.13.2014", "dd.mm.yyyy"), "Invalid date 31.13.2014");
    EXPECT_EQ(ErrorOf("00.12.2014", "dd.mm.yyyy"), "Invalid date 00.12.2014");
    EXPECT_EQ(ErrorOf("xyz 02 2011", "mmm dd yyyy"), "Invalid date xyz 02 2011");
    EXPECT_EQ(ErrorOf("25:00", "hh:nn"), "Invalid time 25:00");
    EXPECT_EQ(ErrorOf("10:60", "hh:nn"), "Invalid time 10:60");
    EXPECT_THROW(StrtoDateFmt("ab.03.2010", "dd.mm.yyyy"), EConvertError);
    EXPECT_THROW(StrtoDateFmt("31.02.2010", "dd.mm.yyyy"), EConvertError); // no such day
}

TEST(DateRoutines, LongTimesCountHoursBeyondADay)
{
    // The whole days are turned into hours: 1.5 days are 36 hours, and 4 days plus 10:30:15 are 96
    // + 10 = 106 hours.
    EXPECT_EQ(LongTimeToStr(1.5), "36:00:00");
    EXPECT_EQ(LongTimeToStr(0.25), "06:00:00");
    EXPECT_EQ(LongTimeToStr(4 + EncodeTime(10, 30, 15, 0)), "106:30:15");
    EXPECT_DOUBLE_EQ(StrtoLongTime("36:00:00"), 1.5);
    EXPECT_DOUBLE_EQ(StrtoLongTime("06:00:00"), 0.25);
    EXPECT_DOUBLE_EQ(StrtoLongTime("106:30:15"), 4 + EncodeTime(10, 30, 15, 0));
    // An empty hours group counts as zero, while a letter there raises an error.
    EXPECT_DOUBLE_EQ(StrtoLongTime(":30:00"), EncodeTime(0, 30, 0, 0));
    EXPECT_THROW(StrtoLongTime("x:00:00"), EConvertError);
}

TEST(DateRoutines, VerbalTimeWordsDaysAroundToday)
{
    ScopedFormatSettings russian(RussianSettings());
    // Both guards are named variables so that they live until the loop below has run. Today is now
    // 15 March 2011.
    ScopedNowDateTime now(DT(2011, 3, 15, 10, 0, 0));
    struct Case { TDateTime d; QString expected; };
    // Calendar days decide, not elapsed hours: 23:59:59 on the 13th is only about 34 hours back,
    // yet it is already the day before yesterday. Three days away the wording changes to day and
    // month, and in another year to the full numeric date.
    const Case cases[] = {
        {DT(2011, 3, 15, 8, 5, 0), u"Сегодня в 08:05:00"_qs},
        {DT(2011, 3, 14, 8, 5, 0), u"Вчера в 08:05:00"_qs},
        {DT(2011, 3, 13, 23, 59, 59), u"Позавчера в 23:59:59"_qs},
        {DT(2011, 3, 16, 0, 0, 0), u"Завтра в 00:00:00"_qs},
        {DT(2011, 3, 17, 12, 0, 0), u"Послезавтра в 12:00:00"_qs},
        {DT(2011, 3, 12, 8, 5, 0), u"12 марта в 08:05:00"_qs},
        {DT(2011, 12, 1, 8, 5, 0), u"1 декабря в 08:05:00"_qs},
        {DT(2010, 3, 14, 8, 5, 0), u"14.03.2010 08:05:00"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerbalTime(c.d), c.expected);
}

TEST(DateRoutines, MonthAndYearBoundaries)
{
    EXPECT_EQ(MonthStart(DT(2011, 3, 15, 10, 0, 0)), DT(2011, 3, 1));
    for (int day : {1, 17, 31})
        EXPECT_EQ(PrevMonthStart(DT(2011, 1, day, 12)), DT(2010, 12, 1));
    // Stepping back one month from the 31st would hit a day that February lacks, so this case
    // guards the day handling.
    EXPECT_EQ(PrevMonthStart(DT(2011, 3, 31)), DT(2011, 2, 1));
    // The time of day is dropped, and 2012 is a leap year, hence the 29th.
    EXPECT_EQ(MonthEnd(DT(2012, 2, 10, 18)), DT(2012, 2, 29));
    EXPECT_EQ(MonthEnd(DT(2011, 12, 31)), DT(2011, 12, 31));
    EXPECT_EQ(YearStart(DT(2011, 7, 4, 5)), DT(2011, 1, 1));
    EXPECT_EQ(YearEnd(DT(2011, 7, 4, 5)), DT(2011, 12, 31));
    // The year end has to come out even where the following January would need a five-digit year.
    EXPECT_EQ(YearEnd(DT(9999, 1, 1)), DT(9999, 12, 31));
}

TEST(DateRoutines, FormatDateLocalePictures)
{
    ScopedFormatSettings russian(RussianSettings());
    const TDateTime d = DT(2011, 3, 5, 14, 0, 0);
    EXPECT_EQ(FormatDateLocale("d MMMM", d), u"5 марта"_qs);
    EXPECT_EQ(FormatDateLocale("dddd, dd.MM.yyyy 'г.'", d), u"суббота, 05.03.2011 г."_qs);
    // Inside a quoted literal a doubled quote stands for one quote, so 'o''clock' prints as
    // o'clock.
    EXPECT_EQ(FormatDateLocale("M/d/yy 'o''clock' MMM ddd", d), "3/5/11 o'clock Mar Sat");
    // Day 0 is 30 December 1899 and 1 January of year 1 is day -693593, so -700000 lies before the
    // first year and raises.
    EXPECT_THROW(FormatDateLocale("d MMMM", -700000), Exception);
}
