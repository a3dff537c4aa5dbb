/*
 * Checks number parsing, comparison, rounding and a memory fill. The parsers treat bad input
 * differently: the float reader answers 0, the integer readers raise an error, and the hexadecimal
 * reader calculates on regardless. Callers therefore cannot tell a bad float from a real zero.
 */
#include "Libs/services/text/number_routines.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace framework;

TEST(NumberRoutines, StrToFloatTakesEitherSeparatorUnderEitherSetting)
{
    struct Case { const char* s; double expected; };
    // Either separator is taken as the decimal point, but only one may occur: "1,234.5" and
    // "1.2.3" give 0, as do a leading blank, trailing letters and the overflowing "1e999".
    const Case cases[] = {
        {"1.5", 1.5},     {"1,5", 1.5},   {"-2,25", -2.25}, {"+3", 3},      {".5", 0.5},
        {"1e3", 1000},    {"x1", 0},      {"", 0},          {" 1.5", 0},    {"1,234.5", 0},
        {"1.2.3", 0},     {"1e999", 0},   {"12abc", 0},
    };
    for (QChar separator : {QChar(u'.'), QChar(u',')}) {
        TFormatSettings fs;
        fs.DecimalSeparator = separator;
        ScopedFormatSettings scoped(fs);
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(c.s)), c.expected) << c.s << " under " << char(separator.unicode());
        // Doubles keep what a float would lose.
        EXPECT_DOUBLE_EQ(StrToFloat(u"0,1"_qs), 0.1);
        // Compared as numbers; as texts "10,5" would come before "9.75".
        EXPECT_EQ(CompareFloatStr(u"10,5"_qs, u"9.75"_qs), 1);
        EXPECT_EQ(CompareFloatStr(u"1,50"_qs, u"1.5"_qs), 0);
    }
    EXPECT_EQ(CompareFloat(-1, 2), -1);
}

TEST(NumberRoutines, IntegerTextsAndTheirErrors)
{
    EXPECT_EQ(iStrToInt(QString()), 0);
    // The value is above the 32-bit maximum of 2147483647, so the result has to be 64 bits wide.
    EXPECT_EQ(iStrToInt(u"9000000000"_qs), 9000000000LL);
    EXPECT_EQ(ErrorText([] { iStrToInt(u"12a"_qs); }), u"'12a' is not a valid integer value"_qs);

    EXPECT_EQ(StrToIntSkipZeros(u"000120"_qs), 120);
    // Skipping the zeros leaves nothing to convert, which counts as 0.
    EXPECT_EQ(StrToIntSkipZeros(u"0000"_qs), 0);
    EXPECT_EQ(StrToIntSkipZeros(QString()), 0);
    EXPECT_THROW(StrToIntSkipZeros(u"00x"_qs), EConvertError);

    EXPECT_EQ(TwoDigitStr(7), u"07"_qs);
    EXPECT_EQ(TwoDigitStr(12), u"12"_qs);
    EXPECT_EQ(iMin(3, -4), -4);
    EXPECT_EQ(iMax(3, -4), 3);
}

TEST(NumberRoutines, HexToDecForms)
{
    // Each digit adds to sixteen times the value so far: "1-" is 1 * 16 - 1 = 15. Eight F digits
    // fill all 32 bits and read as -1.
    struct Case { const char* s; int32_t expected; };
    const Case cases[] = {
        {"0x1F", 31}, {"1fh", 31}, {"1F", 31}, {"0XfF", 255}, {"FFFFFFFF", -1},
        {"", 0},      {"g", 16},   {"1-", 15},  // not validated: "g" counts 16, "-" counts -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToDec(QString::fromLatin1(c.s)), c.expected) << c.s;
}

TEST(NumberRoutines, BothRoundings)
{
    struct Case { double x; int32_t expected; };
    // Positive halves go up, 2.5 to 3, while negative halves go to the even neighbour, -2.5 to -2
    // and -3.5 to -4. Values beyond the int32_t range stop at its limits, and NaN gives 0.
    const Case whole[] = {
        {2.5, 3},   {3.5, 4},   {2.4, 2},   {2.6, 3},  {-2.5, -2}, {-3.5, -4},
        {-2.6, -3}, {0.5, 1},   {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : whole)
        EXPECT_EQ(MathRound(c.x), c.expected) << c.x;

    // As a double, 1.005 is slightly less than its decimal text, yet it must round to 1.01, so the
    // rounding needs a small tolerance. 1.004995 shows how narrow that must be. A negative
    // precision rounds left of the point: with -2, 1250 becomes 1300.
    struct ByCase { double x; int32_t precision; double expected; };
    const ByCase places[] = {
        {1.005, 2, 1.01},  {2.345, 2, 2.35}, {2.344, 2, 2.34},    {1234.5, 0, 1235},
        {-1.005, 2, -1.0}, {-2.5, 0, -2},    {1e300, 2, 1e300},
        // Close below a half stays below it, at every precision.
        {2.41, 0, 2},      {2.3491, 1, 2.3}, {1.004995, 2, 1.0},  {1250, -2, 1300},
        {1249, -2, 1200},
    };
    for (const ByCase& c : places)
        EXPECT_DOUBLE_EQ(MathRoundBy(c.x, c.precision), c.expected) << c.x << " to " << c.precision;
}

TEST(NumberRoutines, ZeroFillClearsExactlyCountBytes)
{
    unsigned char buffer[6] = {1, 2, 3, 4, 5, 6};
    // The fill starts at the second byte and ends before the last, so 1 and 6 act as guards on
    // either side.
    ZeroFill(buffer + 1, 4);
    const unsigned char expected[6] = {1, 0, 0, 0, 0, 6};
    EXPECT_EQ(0, memcmp(buffer, expected, 6));
    ZeroFill(nullptr, 4); // nothing to do
}
