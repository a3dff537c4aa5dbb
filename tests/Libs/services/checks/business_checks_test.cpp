#include "Libs/services/checks/business_checks.h"
#include "platform/runtime/date_time.h"

#include "support/qstring_print.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

// The numbers below were worked out from the weight tables; the sums are noted so that a
// case can be checked by hand.

namespace {

struct CheckCase
{
    const char16_t* value;
    bool valid;
};

template <typename F>
void ExpectChecks(F check, std::initializer_list<CheckCase> cases)
{
    for (const CheckCase& c : cases)
        EXPECT_EQ(check(QString::fromUtf16(c.value)), c.valid) << Utf8(c.value);
}

// Texts no check accepts: wrong lengths, letters, digits of other scripts, lone
// surrogates, a very long run of digits.
const QString BadTexts[] = {
    QString(),
    u"abcdefghijkl"_qs,
    u"７７０７０８３８９３"_qs,                      // full-width digits
    u"٧٧٠٧٠٨٣٨٩٣"_qs,                               // Arabic-Indic digits
    QString(QChar(0xD800)) + u"70708389"_qs + QChar(0xDC00),
    QString(10000, u'7'),
    u" 7707083893"_qs,
};

} // namespace

TEST(BusinessChecks, INNOfTenAndTwelveDigits)
{
    ExpectChecks(CheckINN, {
        {u"7707083893", true},   // 267 mod 11 = 3
        {u"7707083894", false},
        {u"8538325890", true},   // 263 mod 11 = 10, mod 10 = 0
        {u"8538325891", false},
        {u"500100735147", true}, // 158 mod 11 = 4; 139 mod 11 = 7
        {u"500100735148", false},
        {u"500100735047", false}, // first control digit wrong, second right
        {u"770708389", false},
        {u"77070838931", false},
        {u"770708389O", false},
    });
    for (const QString& bad : BadTexts)
        EXPECT_FALSE(CheckINN(bad)) << Utf8(bad);
}

TEST(BusinessChecks, IINWithItsSecondPassAndBirthDate)
{
    ExpectChecks([](const QString& s) { return CheckIIN(s); },
                 {
                     {u"900101969796", true},  // 380 mod 11 = 6
                     {u"900101969795", false},
                     {u"900101904984", true},  // 296 mod 11 = 10; second pass 191 mod 11 = 4
                     {u"900101904980", false},
                     {u"900101017300", false}, // 120 mod 11 = 10, 131 mod 11 = 10 again: no digit fits
                     {u"900101017301", false},
                     {u"900101017309", false},
                 });
    // With a birth date the first six digits are its "ddmmyy".
    EXPECT_TRUE(CheckIIN(u"150387803349"_qs, EncodeDate(1987, 3, 15)));  // 262 mod 11 = 9
    EXPECT_FALSE(CheckIIN(u"150387803349"_qs, EncodeDate(1987, 3, 16)));
    EXPECT_TRUE(CheckIIN(u"150387803349"_qs, 1));                         // 1 is no birth date
    EXPECT_FALSE(CheckIIN(u"150387803349"_qs, 1e300));
    for (const QString& bad : BadTexts)
        EXPECT_FALSE(CheckIIN(bad, EncodeDate(1987, 3, 15))) << Utf8(bad);
}

TEST(BusinessChecks, RNNIsDecidedByTheFirstRowThatIsNotTen)
{
    ExpectChecks(CheckRNN, {
        {u"798527387434", true},  // row 1: 312 mod 11 = 4
        {u"798527387435", false},
        {u"994325256099", true},  // row 1: 208 mod 11 = 10; row 2: 262 mod 11 = 9
        {u"994325256090", false},
        {u"498717505847", true},  // rows 1 and 2 give 10 (285, 263); row 3: 271 mod 11 = 7
        {u"498717505840", false},
        {u"79852738743", false},
    });
    for (const QString& bad : BadTexts)
        EXPECT_FALSE(CheckRNN(bad)) << Utf8(bad);
}

TEST(BusinessChecks, OKPOWithItsSecondPass)
{
    ExpectChecks(CheckOKPO, {
        {u"08376288", true},  // 151 mod 11 = 8
        {u"08376280", false},
        {u"47885033", true},  // 120 mod 11 = 10; second pass 190 mod 11 = 3
        {u"47885030", false},
        {u"98231910", true},  // 109 mod 11 = 10; 175 mod 11 = 10 again: the digit is 0
        {u"98231911", false},
        {u"0837628", false},
        {u"083762888", false},
    });
    for (const QString& bad : BadTexts)
        EXPECT_FALSE(CheckOKPO(bad)) << Utf8(bad);
}

TEST(BusinessChecks, AccountKeysAgainstTheBankCode)
{
    const QString bik = u"044525225"_qs;
    // Key "0" + "25" + account: the digits times 7, 1, 3, ... (each product mod 10) add to 40.
    EXPECT_TRUE(CheckKS(u"30101810400000000225"_qs, bik));
    EXPECT_FALSE(CheckKS(u"30101810400000000226"_qs, bik));
    EXPECT_FALSE(CheckKS(u"30101810400000000225"_qs, u"044535225"_qs)); // characters 5 and 6 count
    // Key "225" + account: 70.
    EXPECT_TRUE(CheckRS(u"40702810200000012345"_qs, bik));
    EXPECT_FALSE(CheckRS(u"40702810300000012345"_qs, bik));
    EXPECT_FALSE(CheckRS(u"40702810200000012345"_qs, u"044525226"_qs));

    struct Case { QString value, bik; };
    const Case bad[] = {
        {u"4070281020000001234"_qs, bik},
        {u"407028102000000123450"_qs, bik},
        {u"4070281020000001234A"_qs, bik},
        {u"40702810200000012345"_qs, QString()},
        {u"40702810200000012345"_qs, u"25"_qs},
        {u"40702810200000012345"_qs, u"0445252X5"_qs},
        {QString(10000, u'0'), bik},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(CheckKS(c.value, c.bik)) << Utf8(c.value) << " " << Utf8(c.bik);
        EXPECT_FALSE(CheckRS(c.value, c.bik)) << Utf8(c.value) << " " << Utf8(c.bik);
    }
}

TEST(BusinessChecks, IBANModulo97)
{
    ExpectChecks(CheckIBAN, {
        {u"GB82 WEST 1234 5698 7654 32", true},
        {u"gb82west12345698765432", true},
        {u"IBAN GB82 WEST 1234 5698 7654 32", true},
        {u"GB82 WEST 1234 5698 7654 33", false},
        {u"GB82 WEST 1234 5698 7644 32", false},
        {u"", false},
        {u"GB", false},
        {u"GB82 WEST 1234 5698 7654 3-", false},
        {u"ГБ82 WEST 1234 5698 7654 32", false},
        // Examples of the IBAN registry, and each with one character changed.
        {u"DE89 3704 0044 0532 0130 00", true},
        {u"DE89 3704 0044 0532 0130 01", false},
        {u"FR14 2004 1010 0505 0001 3M02 606", true},
        {u"FR14 2004 1010 0505 0001 3N02 606", false},
        {u"NO93 8601 1117 947", true},
        {u"KZ86 125K ZT50 0410 0100", true},
        {u"KZ86 125K ZT50 0410 0101", false},
        {u"MT84 MALT 0110 0001 2345 MTLC AST0 01S", true},
        {u"LC55 HEMM 0001 0001 0012 0012 0002 3015", true},
        // A character that is no Latin letter or digit once made the arithmetic give 1
        // for this one: it is refused before any sum.
        {u"MT84 MALT Ж110 0001 2345 MTLC AST0 01S", false},
        {u"MT84 MALT -110 0001 2345 MTLC AST0 01S", false},
        {u"MT84 MALT /110 0001 2345 MTLC AST0 01S", false},
        // The shape: two letters, two digits, 15 to 34 characters.
        {u"8982 WEST 1234 5698 7654 32", false},
        {u"GBX2 WEST 1234 5698 7654 32", false},
        {u"NO93 8601 1117 94", false},
        {u"GB82 WEST 1234 5698 7654 3200 0000 0000 0", false},
    });
    EXPECT_FALSE(CheckIBAN(QString(10000, u'9')));
    EXPECT_FALSE(CheckIBAN(QString(QChar(0xDC00)) + u"GB82WEST12345698765432"_qs));
}
