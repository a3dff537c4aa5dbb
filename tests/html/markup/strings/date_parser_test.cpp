/*
 * Checks that text is read into a TDateTime by a format of letter codes, or by the keyword "cisco"
 * for router stamps. Expected values are built by At, independently of the parser, and failures
 * are compared by message through ErrorOf. Together the cases fix which input is accepted, how
 * incomplete years and twelve-hour clocks are completed, and which kind of error each bad value
 * raises.
 */
#include "html/markup/strings/text_routines.h"

#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace date_parser_test {

namespace {
TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    // The whole part counts days and the fraction is the time of day: 15:15 is 54900 / 86400,
    // about 0.6354. Year 0 leaves the date part at zero, as a format without a date does.
    return (y ? EncodeDate(y, mo, d) : 0) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

// The message of the Exception that parsing raises, "" when none.
std::string ErrorOf(const char* text, const char* format)
{
    try {
        ParseDateTimeByFormat(Q(text), Q(format));
    } catch (const Exception& e) {
        return e.Message().toStdString();
    }
    return {};
}
} // namespace

TEST(ParseDateTimeByFormat, ReadsTextByFormat)
{
    struct Case { const char* text; const char* format; TDateTime expected; };
    // Two-digit years turn over between 59 (2059) and 60 (1960). "pm" adds twelve hours except to
    // 12, and "am" turns 12 into 0. A single "d" also takes two digits, as in "MAR 15". Empty text
    // gives 0 and no error. In the router stamps the milliseconds are dropped, so 07:08:09.123
    // equals 07:08:09.
    const Case cases[] = {
        {"05.03.2014 07:08:09", "dd.mm.yyyy hh:nn:ss", At(2014, 3, 5, 7, 8, 9)},
        {"01.02.59", "dd.mm.yy", At(2059, 2, 1, 0, 0, 0)},
        {"01.02.60", "dd.mm.yy", At(1960, 2, 1, 0, 0, 0)},
        {"03:15 pm", "hh:nn p", At(0, 0, 0, 15, 15, 0)},
        {"03:15 am", "hh:nn p", At(0, 0, 0, 3, 15, 0)},
        {"12:30 pm", "hh:nn p", At(0, 0, 0, 12, 30, 0)},
        {"12:30 am", "hh:nn p", At(0, 0, 0, 0, 30, 0)},
        {"03:15 PM", "hh:nn p", At(0, 0, 0, 15, 15, 0)},
        {"Mar 5 2014", "mmm d yyyy", At(2014, 3, 5, 0, 0, 0)},
        {"MAR 15 2014", "mmm d yyyy", At(2014, 3, 15, 0, 0, 0)},
        {"jun  7 2014", "mmm d yyyy", At(2014, 6, 7, 0, 0, 0)},
        {"jul 7 2014", "mmm d yyyy", At(2014, 7, 7, 0, 0, 0)},
        {"5/03/2014", "d/mm/yyyy", At(2014, 3, 5, 0, 0, 0)},
        {"2014-03-05", "yyyy-mm-dd", At(2014, 3, 5, 0, 0, 0)},
        {" 5.03.2014", "dd.mm.yyyy", At(2014, 3, 5, 0, 0, 0)},
        {"", "dd.mm.yyyy", 0},
        // The router keyword: clock first (show clock) or date first (log stamps).
        {"clock=*07:08:09.123 UTC Wed Mar 5 2014", "cisco", At(2014, 3, 5, 7, 8, 9)},
        {"x = *07:08:09.123 UTC Sat Mar 15 2014\r\n", "cisco", At(2014, 3, 15, 7, 8, 9)},
        {"07:08:09.123 UTC Wed Dec 31 2014", "cisco", At(2014, 12, 31, 7, 8, 9)},
        {"stamp=Mar  5 2014 07:08:09", "cisco", At(2014, 3, 5, 7, 8, 9)},
        {"stamp=*Mar 15 2014 07:08:09.123", "cisco", At(2014, 3, 15, 7, 8, 9)},
    };
    // Compares within a few units of the last place, since the parser may add up the fraction of a
    // day in another order than At.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseDateTimeByFormat(Q(c.text), Q(c.format)), c.expected) << c.text << " / " << c.format;
}

TEST(ParseDateTimeByFormat, RefusesValuesOutsideTheirRange)
{
    struct Case { const char* text; const char* format; std::string message; };
    // The message quotes the whole text, not the field that failed. A three-digit year under
    // "yyyy" is reported as date/time, unlike a day or month out of range.
    const Case cases[] = {
        {"31.13.2014", "dd.mm.yyyy", "Invalid date 31.13.2014"},
        {"00.01.2014", "dd.mm.yyyy", "Invalid date 00.01.2014"},
        {"05.03.201", "dd.mm.yyyy", "Invalid date/time 05.03.201"},
        {"Xyz 5 2014", "mmm d yyyy", "Invalid date Xyz 5 2014"},
        {"24:00", "hh:nn", "Invalid time 24:00"},
        {"10:60", "hh:nn", "Invalid time 10:60"},
        {"10:10:60", "hh:nn:ss", "Invalid time 10:10:60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text, c.format), c.message) << c.text;

    // Number conversion and the calendar raise their own errors.
    EXPECT_THROW(ParseDateTimeByFormat(Q("ab.03.2014"), Q("dd.mm.yyyy")), EConvertError);
    // "-1" fills the two places of "dd" and converts as a number, so it fails with another error
    // than "ab".
    EXPECT_THROW(ParseDateTimeByFormat(Q("-1.03.2014"), Q("dd.mm.yyyy")), ERangeError);
    // Day 30 and month 2 each lie within their own range; only the calendar rejects them together.
    EXPECT_THROW(ParseDateTimeByFormat(Q("30.02.2014"), Q("dd.mm.yyyy")), EConvertError);
}

} // namespace date_parser_test
