/*
 * Checks the two ways of turning values into text: format strings filled from an argument list,
 * and pictures that lay out one number. Expected texts are written out in full, so padding, signs
 * and separators count as much as digits. Arguments that do not fit their specifier must raise an
 * error that quotes the format string.
 */
#include "platform/runtime/format.h"

#include "support/error_text.h"

#include <gtest/gtest.h>

TEST(Format, SpecifiersTakeTheirArgumentsInOrderOrByIndex)
{
    const QString ab = QStringLiteral("ab");
    const auto f = [](const char* Fmt, std::initializer_list<TFormatArg> Args) {
        return Format(QString::fromUtf8(Fmt), Args).toStdString();
    };
    EXPECT_EQ(f("%s=%d%%", {ab, -7}), "ab=-7%");
    EXPECT_EQ(f("[%5d|%-4s]", {-7, ab}), "[   -7|ab  ]");
    // Precision cuts a text but pads an integer with zeros, and the sign is not counted: -7 with
    // three digits is -007.
    EXPECT_EQ(f("%.1s%.3d", {ab, -7}), "a-007");
    // An index also moves the place from which plain specifiers go on: after %0:s the next %d
    // takes argument 1, which is -7 again.
    EXPECT_EQ(f("%1:d %0:s %d", {ab, -7}), "-7 ab -7");
    // A negative integer is written in hexadecimal as its 32-bit pattern, so -7 gives FFFFFFF9.
    // The unsigned value is above the signed 32-bit maximum and must not turn negative.
    EXPECT_EQ(f("%.6x|%x|%u", {uint32_t(0xBEEF), -7, uint32_t(4000000000u)}), "00BEEF|FFFFFFF9|4000000000");
}

TEST(Format, AMissingOrMismatchedArgumentRaises)
{
    const QString message = QStringLiteral("Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%d"), {}); }), message);
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%d"), {QStringLiteral("x")}); }), message);
    // Numbers are not turned into text for %s; the mismatch is an error in this direction too.
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%s"), {1}); }),
              QStringLiteral("Format '%s' invalid or incompatible with argument"));
    // A percent sign with no specifier after it is an error, not a literal.
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("50%"), {}); }),
              QStringLiteral("Format '50%' invalid or incompatible with argument"));
}

TEST(Format, FloatingSpecifiersAndVariantArguments)
{
    const auto f = [](const char* Fmt, std::initializer_list<TFormatArg> Args) {
        return Format(QString::fromUtf8(Fmt), Args).toStdString();
    };
    // Two decimals are the default. Halves go away from zero, so 2.5 becomes 3, where C's printf
    // would commonly give 2.
    EXPECT_EQ(f("%f|%.3f|%.0f|%8.2f", {1.5, 2.0, 2.5, -3.14159}), "1.50|2.000|3|   -3.14");
    EXPECT_EQ(f("%n|%.1n", {1234567.891, 1000.0}), "1 234 567.89|1 000.0");
    // Here the precision counts all significant digits, not decimals: three give 1.23. The
    // exponent has at least three digits.
    EXPECT_EQ(f("%e|%.3e", {1500.0, -0.00012345}), "1.50000000000000E+003|-1.23E-004");
    EXPECT_EQ(f("%g|%f", {0.1, int64_t(7)}), "0.1|7.00");
    // A variant is converted to what the specifier needs, so the text "5" serves %d and "2.25"
    // serves %.1f, rounded to 2.3. A plain text argument gets no such conversion, as the check
    // below shows.
    EXPECT_EQ(Format(QStringLiteral("%s|%d|%.1f"), {TFormatArg::Variant(12), TFormatArg::Variant(QStringLiteral("5")),
                                                     TFormatArg::Variant(QStringLiteral("2.25"))})
                  .toStdString(),
              "12|5|2.3");
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%f"), {QStringLiteral("x")}); }),
              QStringLiteral("Format '%f' invalid or incompatible with argument"));
}

TEST(FormatFloat, PicturesOfTheNumber)
{
    // The double nearest to 2.675 lies slightly below it and would round to 2.67 if taken exactly;
    // reading 15 digits first gives 2.68. Semicolons separate the pictures for positive, negative
    // and zero values, and the negative one supplies its own sign: -2.25 becomes (2.3).
    const struct
    {
        const char* Picture;
        double Value;
        const char* Expected;
    } cases[] = {
        {"0.00", 2.675, "2.68"},             // halves away, read from 15 digits
        {"0.00", -0.004, "0.00"},            // no sign on a zero
        {"#.##", 0.5, ".5"},
        {"0.##", 3, "3"},                    // the point goes with its digits
        {"0.0#", 3.14159, "3.14"},
        {"# ### ##0.##", 1234567.891, "1 234 567.89"},
        {"# ### ##0.##", 5, "  5"},          // literals are kept, unused "#" give nothing
        {"# ### ##0.00", -40.5, "  -40.50"}, // the minus stands next to the digits
        {"# ### ##0.##", -1234567.891, "-1 234 567.89"},
        {"0.00 ", -1.5, "-1.50 "},
        {"#,##0.00", 1234567.5, "1 234 567.50"},
        {"000", 7, "007"},
        {"0", 12345, "12345"},               // digits beyond the places go to the first
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"'Total: '0.0", 4, "Total: 4.0"},
        {"0.0;(0.0);zero", -2.25, "(2.3)"},
        {"0.0;(0.0);zero", 0, "zero"},
        {"", 0.1, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Picture), c.Value).toStdString(), c.Expected) << c.Picture;
}
