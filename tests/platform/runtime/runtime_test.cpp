/*
 * Checks the basic arithmetic, geometry, date, conversion and code page functions against fixed
 * values. Most tests sit on the borders where a rule changes: halves, exclusive edges, leap days,
 * the ends of the integer range and the switch to exponent notation. Tests that need other format
 * settings install them through a scoped object, while the rest count on the defaults.
 */
#include "platform/runtime/code_page.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/geometry.h"
#include "platform/runtime/rounding.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(Rounding, HalvesGoWhereEachRuleSays)
{
    struct Case { double v; int64_t even, away, trunc; };
    // These halves are exact in binary, so the rules truly differ on them: 2.5 gives 2 to even, 3
    // away from zero and 2 truncated. 2.4999 is the control, where all three agree.
    const Case cases[] = {{0.5, 0, 1, 0},  {1.5, 2, 2, 1},    {2.5, 2, 3, 2},
                          {-0.5, 0, -1, 0}, {-2.5, -2, -3, -2}, {2.4999, 2, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.v), c.even) << c.v;
        EXPECT_EQ(RoundHalfAway(c.v), c.away) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
    }
}

TEST(Rounding, MulDivUsesWideProductAndRoundsHalvesAway)
{
    // The product is 10,000,000,000, too large for 32 bits, though the result fits.
    EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(12, 96, 72), 16);
    // A zero divisor is reported as -1 and does not trap. The caller cannot tell it from a true
    // result of -1.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(Geometry, RightAndBottomAreExclusive)
{
    TRect r = Bounds(10, 20, 5, 5);
    EXPECT_EQ(r.Right, 15);
    EXPECT_TRUE(PtInRect(r, {10, 20}));
    // The rectangle covers x from 10 to 14 and y from 20 to 24, so a point at 15 or 25 is already
    // outside.
    EXPECT_FALSE(PtInRect(r, {15, 20}));
    EXPECT_FALSE(PtInRect(r, {10, 25}));
    TRect out;
    // The second rectangle starts at x 15, where the first ends. Touching edges share no point, so
    // the result is false and the output is left empty.
    EXPECT_FALSE(IntersectRect(out, r, Bounds(15, 20, 5, 5)));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(IntersectRect(out, r, Bounds(12, 22, 10, 10)));
    // The larger left and top (12, 22) meet the smaller right and bottom (15, 25).
    EXPECT_EQ(out, Rect(12, 22, 15, 25));
}

TEST(DateTime, EncodesDaysSinceTheEpochAndRoundTrips)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    // 30 December 1899 is day 0, the 31st is day 1, and so the new year starts at 2. Earlier dates
    // are negative.
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2014, 3, 5), 41703.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    int y, m, d;
    // The years include both ends of the range, the leap centuries 1600 and 2000, the common
    // century 1900, and 1899, whose days lie on both sides of zero. The last day of a month is
    // where an error of one day would change the month.
    for (int year : {1, 1600, 1899, 1900, 2000, 2024, 9999}) {
        for (int month : {1, 2, 12}) {
            DecodeDate(EncodeDate(year, month, DaysInMonth(year, month)), y, m, d);
            EXPECT_EQ(y, year);
            EXPECT_EQ(m, month);
            EXPECT_EQ(d, DaysInMonth(year, month));
        }
    }
    int h, n, s, ms;
    // The time is a fraction of a day held in a double, so the parts must be rounded back: plain
    // truncation could turn 10 ms into 9.
    DecodeTime(EncodeDateTime(2014, 3, 5, 7, 8, 9, 10), h, n, s, ms);
    EXPECT_EQ((std::array{h, n, s, ms}), (std::array{7, 8, 9, 10}));
    // Days are numbered from Sunday as 1.
    EXPECT_EQ(DayOfWeek(EncodeDate(2014, 3, 5)), 4); // a Wednesday
}

TEST(DateTime, RefusesDatesTheCalendarLacks)
{
    TDateTime out = 0;
    EXPECT_FALSE(TryEncodeDate(2014, 2, 30, out));
    // 2013 has no 29 February, while the leap year 2012 below does.
    EXPECT_FALSE(TryEncodeDate(2013, 2, 29, out));
    EXPECT_TRUE(TryEncodeDate(2012, 2, 29, out));
    EXPECT_FALSE(TryEncodeDate(2014, 13, 1, out));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
    // The form without "Try" raises for the same date that the other one answers with false.
    EXPECT_THROW(EncodeDate(2014, 2, 30), EConvertError);
}

TEST(Conversions, IntegersReadStrictlyWithTheSystemMessage)
{
    EXPECT_EQ(StrToInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(StrToInt(QStringLiteral("-7")), -7);
    EXPECT_EQ(StrToInt(QStringLiteral("$1F")), 31);
    EXPECT_EQ(StrToInt(QStringLiteral("0x1f")), 31);
    EXPECT_EQ(StrToIntDef(QStringLiteral("4x"), -1), -1);
    // This is one above the largest 32-bit integer; it counts as unreadable and does not wrap to a
    // negative number.
    EXPECT_EQ(StrToIntDef(QStringLiteral("2147483648"), -1), -1);
    try {
        StrToInt(QStringLiteral("ab"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'ab' is not a valid integer value"));
    }
}

TEST(Conversions, FloatsFollowTheDecimalSeparatorSetting)
{
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(FloatToStr(100), QStringLiteral("100"));
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E+20"));
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    // From here on the comma is the separator both for writing and for reading, so "2.5" with a
    // point is refused at the end.
    ScopedFormatSettings scoped(comma);
    EXPECT_EQ(FloatToStr(0.25), QStringLiteral("0,25"));
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("2,5")), 2.5);
    double v;
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("2.5"), v));
}

// The text is printf's "%.15G" with the exponent shortened, for every kind of value.
TEST(Conversions, FloatsWriteFifteenSignificantDigits)
{
    // The values include both zeros, the largest and smallest doubles and the borders of the
    // exponent form. "%.15G" uses an exponent from 1e15 up and below 0.0001, so 0.0001 stays plain
    // while 0.00001 becomes 1E-5. 999999999999999.5 gets there by rounding to 15 digits.
    const double values[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 2.0 / 3, 123456789012345.0, 1234567890123456.0,
                             1e15, 1e16, 9.99999999999999e14, 999999999999999.5, 0.0001, 0.00001, 1.25e-7,
                             -6.02214076e23, 1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308, 5e-5,
                             12345.678901234567, 0.30000000000000004, 100.0, 1e100};
    for (double value : values) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.15G", value);
        QString expected = QString::fromLatin1(printed);
        const qsizetype e = expected.indexOf(u'E');
        if (e >= 0) {
            // Skips the "E" and the sign to reach the exponent's digits, which printf pads to at
            // least two: 1E-05 becomes 1E-5.
            QString exponent = expected.mid(e + 2);
            // The last digit is kept even if it is a zero, so the exponent never becomes empty.
            while (exponent.size() > 1 && exponent.startsWith(u'0'))
                exponent.remove(0, 1);
            expected = expected.left(e + 2) + exponent;
        }
        EXPECT_EQ(FloatToStr(value), expected) << printed;
    }
    EXPECT_EQ(FloatToStr(1.5e-7), QStringLiteral("1.5E-7"));
    EXPECT_EQ(FloatToStr(-1e300), QStringLiteral("-1E+300"));
}

TEST(Conversions, FormatDateTimePictures)
{
    TDateTime t = EncodeDateTime(2014, 3, 5, 15, 8, 9, 7);
    struct Case { const char* format; const char* expected; };
    // "mm" means the month except after an hour, where it means minutes: the same letters give 03
    // in the first picture and 08 in "hh:mm". An am/pm mark turns 15 into 3, and quoted text is
    // copied as it is.
    const Case cases[] = {{"dd.mm.yyyy hh:nn:ss", "05.03.2014 15:08:09"},
                          {"d/m/yy", "5.3.14"},
                          {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "2014-03-05T15:08:09.007"},
                          {"hh:mm", "15:08"},
                          {"h:nn am/pm", "3:08 pm"},
                          {"mmm mmmm ddd", "Mar March Wed"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), t), QString::fromLatin1(c.expected)) << c.format;
}

TEST(CodePage, AnsiRoundTripsCyrillicAndMarksWhatItLacks)
{
    QString text = QStringLiteral("Привет, world");
    QByteArray bytes = ToAnsi(text);
    // The page has one byte for each of these characters, so the lengths match.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF); // П in Windows-1251
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_EQ(ToAnsi(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    QByteArray all;
    // Every byte value, zero included, must survive the trip, so the text can carry binary data.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(Latin1StringToBytes(BytesToLatin1String(all)), all);
}

// A converter kept open gives, text after text, what a conversion of its own gives each
// text: nothing of a text cut inside a character (a lone surrogate at the end) stays for
// the next.
TEST(CodePage, AKeptConverterGivesWhatOneShotConversionsGive)
{
    TAnsiConverter converter(AnsiCodePage());
    // The text ending in a high surrogate is followed by one starting with a low surrogate. If the
    // converter kept the first half, the two would join into one character and the result would
    // differ.
    const QString texts[] = {QStringLiteral("Привет"), QString(), QStringLiteral("a\u4e2db"), QStringLiteral("end\xD800"),
                             QStringLiteral("\xDC00mid\xD83D\xDE00"), QStringLiteral("где")};
    // The second round puts the first text after the last one, so a leftover from the end of the
    // list would show as well.
    for (int round = 0; round < 2; ++round)
        for (const QString& text : texts)
            EXPECT_EQ(converter.ToAnsi(text), ToAnsi(text)) << text.toStdString();
    EXPECT_EQ(ToAnsi(QStringLiteral("абв")), QByteArray("\xE0\xE1\xE2"));
    // The same letters have other bytes on this page, so the converter must use the page it was
    // given and not the system's.
    EXPECT_EQ(TAnsiConverter(QStringLiteral("CP866")).ToAnsi(QStringLiteral("абв")), QByteArray("\xA0\xA1\xA2"));
    EXPECT_THROW(TAnsiConverter(QStringLiteral("NO-SUCH-PAGE")), Exception);
}
