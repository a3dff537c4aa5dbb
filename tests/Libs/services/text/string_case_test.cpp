/*
 * Checks letter handling for Cyrillic and Latin text: case folding, character shifting, checks of
 * permitted characters and e-mail addresses, and conversion between alphabets and encodings. Most
 * tests walk a table and print the input as UTF-8 on failure. The transliteration is tested as a
 * pair, with the spellings that survive both directions kept apart from those that do not.
 */
#include "Libs/services/text/string_case.h"
#include "Libs/services/text/string_checks.h"
#include "Libs/services/text/transliteration.h"
#include "platform/runtime/code_page.h"

#include "support/qstring_print.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(StringCase, CaseRulesFoldCyrillicAsLatin)
{
    EXPECT_TRUE(SameText(u"ПРИВЕТ, World", u"привет, wORLD"));
    EXPECT_FALSE(SameText(u"привет", u"привет!"));
    EXPECT_EQ(CompareText(u"абв", u"АБВ"), 0);
    EXPECT_LT(CompareText(u"Анна", u"борис"), 0);
    EXPECT_GT(CompareText(u"b", u"A"), 0);

    struct Case { const char16_t *s, *expected; };
    // The first letter is raised and the rest lowered, so inner capitals are lost: "mcDONALD"
    // becomes "Mcdonald".
    const Case cases[] = {
        {u"иВАНОВ", u"Иванов"},
        {u"ёЖИК", u"Ёжик"},
        {u"mcDONALD", u"Mcdonald"},
        {u"straße", u"Straße"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProperCase(c.s), QString::fromUtf16(c.expected)) << Utf8(c.s);
}

TEST(StringCase, ShiftStrWrapsWithinSixteenBits)
{
    EXPECT_EQ(ShiftStr(u"abc", 1), u"bcd"_qs);
    EXPECT_EQ(ShiftStr(ShiftStr(u"Пароль", 7), -7), u"Пароль"_qs);
    // 0xFFFF + 2 is 0x10001, and the low sixteen bits are 0x0001. This wrapping is what lets the
    // opposite shift restore any text.
    EXPECT_EQ(ShiftStr(QString(QChar(0xFFFF)), 2), QString(QChar(0x0001)));
}

TEST(StringChecks, RusEnLettersTakesCyrillicAndTheNumeroSign)
{
    struct Case { const char16_t* s; bool expected; };
    // An empty text passes because it holds no forbidden character. Digits, blanks, quotes and
    // some punctuation pass as well, so a true result does not mean letters alone.
    const Case cases[] = {
        {u"", true},
        {u"ООО \"Ромашка\", д. 5/1: №7 - 'Abc'", true},
        {u"Ёлка", false},      // not among the permitted bytes
        {u"price?", false},
        {u"a_b", false},
        {u"日本", false},      // the code page lacks them
        {u"tab\there", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RusEnLetters(c.s), c.expected) << Utf8(c.s);
}

TEST(StringChecks, IBExceptionTakesTheTextBetweenTheFirstTwoStars)
{
    EXPECT_EQ(IBException(u"a*b*c"_qs), u"b"_qs);
    // Nothing lies between the two stars, so the whole text is returned instead of an empty one.
    EXPECT_EQ(IBException(u"a**c"_qs), u"a**c"_qs);
    EXPECT_EQ(IBException(u"no stars"_qs), u"no stars"_qs);
    EXPECT_EQ(IBException(u"exception 5 *Сумма не совпадает* At procedure"_qs), u"Сумма не совпадает"_qs);
}

TEST(StringChecks, CheckEmailTakesAddressesOnly)
{
    const struct
    {
        const char16_t* address;
        bool valid;
    } cases[] = {
        {u"user@example.com", true},
        {u"First.Last+tag@mail.example.org", true},
        {u"o'brien_{x}@sub-domain.example.co.uk", true},
        {u"a@b.museum", true},
        {u"info@пример.рф", true},        // an international domain in its Unicode form
        {u"info@xn--e1afmkfd.xn--p1ai", true}, // and in its converted form
        {u"not an address", false},
        {u"", false},
        {u"@example.com", false},
        {u"user@", false},
        {u"user", false},
        {u"user@localhost", false},
        {u"a@b@example.com", false},
        {u"user @example.com", false},
        {u" user@example.com", false},
        {u"user@exa mple.com", false},
        {u"user@example.com ", false},
        {u".user@example.com", false},
        {u"user.@example.com", false},
        {u"us..er@example.com", false},
        {u"us(er@example.com", false},
        {u"пользователь@example.com", false},
        {u"user@-example.com", false},
        {u"user@example-.com", false},
        {u"user@example..com", false},
        {u"user@.example.com", false},
        {u"user@example.com.", false},
        {u"user@exam_ple.com", false},
        {u"user@127.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckEmail(QString::fromUtf16(c.address)), c.valid) << QString::fromUtf16(c.address).toStdString();
    // The part before the "@" may have 64 characters but not 65.
    EXPECT_FALSE(CheckEmail(QString(65, u'a') + u"@example.com"_qs));
    EXPECT_TRUE(CheckEmail(QString(64, u'a') + u"@example.com"_qs));
    // A domain label of 64 characters is one over the DNS limit of 63.
    EXPECT_FALSE(CheckEmail(u"a@"_qs + QString(64, u'b') + u".com"_qs));
}

TEST(Transliteration, BothWaysWithCapitals)
{
    struct Case { const char16_t *cyrillic, *latin; };
    // TransliterateRE gives the Latin column and TransliterateER reads it back.
    const Case roundTrips[] = {
        {u"щука", u"schuka"},
        {u"жук", u"zhuk"},
        {u"Жук", u"ZHuk"},
        {u"ёж и яблоко", u"yozh i yabloko"},
        {u"Цой, Юля", u"TSoy, YUlya"},
        {u"объём", u"ob'yom"},
        {u"Москва 2024", u"Moskva 2024"},
    };
    for (const Case& c : roundTrips) {
        EXPECT_EQ(TransliterateRE(c.cyrillic), QString::fromUtf16(c.latin)) << Utf8(c.cyrillic);
        EXPECT_EQ(TransliterateER(c.latin), QString::fromUtf16(c.cyrillic)) << Utf8(c.latin);
    }
    // The columns change roles here: the first holds the Latin input and the second the expected
    // Cyrillic result.
    const Case oneWay[] = {
        {u"SCHuka", u"СЧука"},    // only a lower-case "sch" is one letter
        {u"Zhuk", u"Жук"},
        {u"mysh'", u"мйшъ"},      // shared spellings give the first letter: й, ъ
        {u"eho", u"ехо"},
        {u"x-ray", u"x-рай"},     // no spelling: the character stays
    };
    // This spelling cannot be read back, since "SCH" gives "СЧ" as in the table above; that is why
    // the word is missing from the round trips.
    EXPECT_EQ(TransliterateRE(u"Щука"), u"SCHuka"_qs);
    // Ъ and Ь share the apostrophe, and Ы and Э share their letters with Й and Е, so these do not
    // survive a round trip either.
    EXPECT_EQ(TransliterateRE(u"ЪЫЬЭ"), u"'Y'E"_qs);
    for (const Case& c : oneWay)
        EXPECT_EQ(TransliterateER(c.cyrillic), QString::fromUtf16(c.latin)) << Utf8(c.cyrillic);
}

TEST(Transliteration, KOI8TextBecomesReadable)
{
    // "Привет, Ёж" in KOI8-R, read as if it were in the configured code page.
    const QByteArray koi("\xF0\xD2\xC9\xD7\xC5\xD4, \xB3\xD6\xA3", 11);
    EXPECT_EQ(KOItoWIN(FromAnsi(koi)), u"Привет, Ёжё"_qs);

    // Every letter has exactly one Windows-1251 letter, and other bytes stay.
    std::array<int, 256> hits{};
    // Counts how often each target byte is produced. 64 source bytes hitting 64 targets once each
    // means that no letter is lost or merged.
    for (int b = 0xC0; b <= 0xFF; ++b)
        ++hits[ConvertKOIToWin[b]];
    for (int b = 0xC0; b <= 0xFF; ++b)
        EXPECT_EQ(hits[b], 1) << b;
    EXPECT_EQ(ConvertKOIToWin['A'], 'A');
    EXPECT_EQ(ConvertKOIToWin[0x80], 0x80);
}
