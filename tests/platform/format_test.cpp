/*
 * Checks Format against fixed strings for order, width, precision and index, and the text of the
 * error it raises when an argument does not fit its specifier.
 */
#include "platform/format.h"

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
    // Precision cuts a string to that many characters but pads a number with zeros, the sign not
    // counted.
    EXPECT_EQ(f("%.1s%.3d", {ab, -7}), "a-007");
    // An index also moves the running position: after %0:s the plain %d takes argument 1 again.
    EXPECT_EQ(f("%1:d %0:s %d", {ab, -7}), "-7 ab -7");
    // A negative number prints in hex as its 32-bit two's complement, so -7 gives FFFFFFF9.
    EXPECT_EQ(f("%.6x|%x|%u", {uint32_t(0xBEEF), -7, uint32_t(4000000000u)}), "00BEEF|FFFFFFF9|4000000000");
}

TEST(Format, AMissingOrMismatchedArgumentRaises)
{
    const QString message = QStringLiteral("Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%d"), {}); }), message);
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%d"), {QStringLiteral("x")}); }), message);
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("%s"), {1}); }),
              QStringLiteral("Format '%s' invalid or incompatible with argument"));
    // A percent sign with no specifier after it is an error too.
    EXPECT_EQ(ErrorText([] { Format(QStringLiteral("50%"), {}); }),
              QStringLiteral("Format '50%' invalid or incompatible with argument"));
}
