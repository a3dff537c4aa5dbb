// The encoder: module strings of every kind on examples from the standards, the module
// widths, the check digits and the errors.
#include "support/error_text.h"

#include "html/reports/barcodes/barcode.h"
#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TExample
{
    TBarcodeKind Kind;
    const char* Code;
    const char* Data;
    const char* Modules;
    int32_t Width;
};

// With the default settings (check digits on).
const TExample Examples[] = {
    {bkCodeEAN13, "400638133393", "4006381333931", "50526050517050808052515061605050535053505350705153506160505", 95},
    {bkCodeEAN8, "9638507", "96385074", "5052506050808050607050505170715052515071505", 67},
    {bkCodeUPC_A, "03600029145", "036000291452", "50526050805050826052605260505050606170516160507151706061505", 95},
    {bkCodeUPC_E0, "425261", "4252614", "505170515160715160605081615050505", 51},
    {bkCodeUPC_E1, "425261", "4252611", "505052615160715151635050616050505", 51},
    {bkCodeUPC_Supp2, "34", "34", "5060535050526", 20},
    {bkCodeUPC_Supp5, "52495", "52495", "5060715051516051705052506050625", 47},
    {bkCode128A, "AB1", "AB1", "6053515052625250625171606052706270506", 68},
    {bkCode128B, "Wikipedia", "Wikipedia",
     "6051537052605360516351505360515051815061535351605360515150638151506270506", 134},
    // FNC1 first, the check digit 1 appended and a leading "0" for whole pairs.
    {bkCodeEAN128C, "0112345678901", "01123456789011",
     "6051718050706160615061715250627250606350516080606251515082506270506", 123},
    {bkCodeEAN128A, "10", "109", "6053518050705171605170617150616350516270506", 79},
    // C and K are "+" and "6".
    {bkCode93, "TEST93", "TEST93", "5050806051606151506050616051605350505053505070605152505050805", 91},
    {bkCodeMSI, "1234567", "12345674",
     "605151516051516051515160605160515151605160516060515160606051605151515", 103},
    {bkCodePostNet, "12345", "12345", "51A1A1A15151A1A151A151A1A15151A1A151A1A151A151A151A15", 79},
    {bkCodeCodabar, "40156", "40156", "5061515050605150505051605050615060505150515050605151506", 71},
    // The modulo-43 check character is "W".
    {bkCode39, "CODE39", "CODE39W",
     "51506060506060515050605060515050506150606050615050606150505050615060506160505050515060605", 116},
    {bkCode25interleaved, "1234", "1234", "505060515050616060515051605", 36},
    {bkCode25industrial, "12", "12", "60605060505050605060505060605060", 40},
    {bkCode25matrix, "12", "12", "70505060506051506070505", 31},
};

} // namespace

TEST(BarcodeEncode, ExamplesOfEveryFamily)
{
    for (const TExample& e : Examples) {
        TBarCode bc;
        QString data;
        EXPECT_EQ(bc.Encode(e.Kind, Q(e.Code), data), Q(e.Modules)) << BarcodeKindNames[e.Kind];
        EXPECT_EQ(data, Q(e.Data)) << BarcodeKindNames[e.Kind];
        EXPECT_EQ(bc.BarWidth(e.Kind, Q(e.Code)), e.Width) << BarcodeKindNames[e.Kind];
    }
}

// Without check digits the data is drawn as given, padded.
TEST(BarcodeEncode, WithoutCheckDigits)
{
    const struct
    {
        TBarcodeKind Kind;
        const char* Code;
        const char* Data;
    } cases[] = {
        {bkCodeEAN13, "4006381333931", "4006381333931"}, {bkCodeEAN13, "5", "0000000000005"},
        {bkCodeEAN8, "123", "00000123"},                 {bkCodeUPC_A, "12", "000000000012"},
        {bkCodeUPC_E0, "4252619", "4252619"},            {bkCodeEAN128C, "12", "12"},
        {bkCode39, "AB", "AB"},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        bc.CheckSum = bsNone;
        QString data;
        bc.Encode(c.Kind, Q(c.Code), data);
        EXPECT_EQ(data, Q(c.Data)) << BarcodeKindNames[c.Kind];
    }
    TBarCode checked, unchecked;
    unchecked.CheckSum = bsNone;
    EXPECT_EQ(checked.Encode(bkCodeEAN13, u"400638133393"_qs),
              unchecked.Encode(bkCodeEAN13, u"4006381333931"_qs));
}

// A short UPC number keeps all its digits; a full one keeps its own check digit.
// UPC-E's check digit is that of the UPC-A number it expands to (042100005264 for 425261,
// 012345000058 for 123455, 045670000080 for 456708 before its check digit).
TEST(BarcodeEncode, UPCCheckDigits)
{
    const struct
    {
        TBarcodeKind Kind;
        const char* Code;
        const char* Data;
    } cases[] = {
        {bkCodeUPC_A, "12", "000000000123"},          {bkCodeUPC_A, "036000291452", "036000291452"},
        {bkCodeUPC_E0, "4252614", "4252614"},         {bkCodeUPC_E0, "123455", "1234558"},
        {bkCodeUPC_E0, "456708", "4567080"},          {bkCodeUPC_E0, "12", "0000125"},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        QString data;
        bc.Encode(c.Kind, Q(c.Code), data);
        EXPECT_EQ(data, Q(c.Data)) << c.Code;
    }
}

TEST(BarcodeEncode, CheckDigits)
{
    EXPECT_EQ(Modulo10CheckDigit(u"400638133393"), u'1');
    EXPECT_EQ(Modulo10CheckDigit(u""), u'0');
    EXPECT_EQ(AddOnCheck(u"524950"_qs), u"524951"_qs);
    EXPECT_EQ(AddOnCheck(u""_qs), u""_qs);
    EXPECT_EQ(MSICheckDigit(u"1234567"), u'4');
    EXPECT_EQ(MSICheckDigit(u"80523"), u'4');
    EXPECT_EQ(Code39CheckSum(u"CODE39"), 32);
    EXPECT_EQ(Code39CheckSum(u"%$"), (42 + 39) % 43);
    EXPECT_EQ(Code39CheckSum(u"A*B"), 10 + 11);
    int32_t C = 0, K = 0;
    Code93CheckValues({29, 14, 28, 29, 9, 3}, C, K); // TEST93
    EXPECT_EQ(C, 41);
    EXPECT_EQ(K, 6);
    // C weights start again after 20, K weights after 15.
    Code93CheckValues(QList<int32_t>(21, 1), C, K);
    EXPECT_EQ(C, (210 + 1) % 47);
    EXPECT_EQ(K, (119 + 28 + C) % 47);
}

TEST(BarcodeEncode, DefaultModuleWidthsAreOneToFourForEveryKind)
{
    for (int32_t k = bkCode25interleaved; k <= bkCodeEAN128C; ++k) {
        TBarCode bc;
        ASSERT_EQ(ErrorText([&] { bc.Encode(TBarcodeKind(k), QString()); }), u"(no error)") << k;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(bc.ModuleWidth(QChar(u'0' + i)).Width, i + 1) << k;
            EXPECT_EQ(bc.ModuleWidth(QChar(u'5' + i)).Width, i + 1) << k;
            EXPECT_EQ(bc.ModuleWidth(QChar(u'A' + i)).Width, i + 1) << k;
        }
    }
    TBarCode bc;
    EXPECT_EQ(bc.ModuleWidth(u'0').LineType, blSpace);
    EXPECT_EQ(bc.ModuleWidth(u'8').LineType, blBar);
    EXPECT_EQ(bc.ModuleWidth(u'C').LineType, blShortBar);
    for (QChar c : u"49E a"_qs)
        EXPECT_EQ(ErrorText([&] { bc.ModuleWidth(c); }), u"Invalid barcode") << int(c.unicode());
}

// The ratio is clamped per kind and kept; widths round halves to even; large units give
// whole widths.
TEST(BarcodeEncode, RatioAndUnit)
{
    const struct
    {
        TBarcodeKind Kind;
        int32_t Unit;
        float Ratio, Clamped;
        int32_t M1, M2, M3;
    } cases[] = {
        {bkCode39, 1, 1.5f, 2, 2, 3, 4},          {bkCodeEAN13, 1, 3.5f, 3, 3, 4, 6},
        {bkCode25matrix, 1, 1.5f, 2.25f, 2, 3, 4}, {bkCode25matrix, 4, 2.5f, 2.5f, 10, 15, 20},
        {bkCodeUPC_A, 1, 2.5f, 2.5f, 2, 3, 4},    {bkCode128B, 1, 5, 5, 5, 7, 10},
        {bkCode93, 1, 0.5f, 0.5f, 0, 0, 0},        {bkCodeEAN128C, 100, 1.5f, 1.5f, 150, 225, 300},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        bc.BarUnit = c.Unit;
        bc.BarRatio = c.Ratio;
        bc.Encode(c.Kind, QString());
        EXPECT_FLOAT_EQ(bc.BarRatio, c.Clamped) << BarcodeKindNames[c.Kind];
        EXPECT_EQ(bc.ModuleWidth(u'5').Width, c.Unit) << BarcodeKindNames[c.Kind];
        EXPECT_EQ(bc.ModuleWidth(u'6').Width, c.M1) << BarcodeKindNames[c.Kind];
        EXPECT_EQ(bc.ModuleWidth(u'7').Width, c.M2) << BarcodeKindNames[c.Kind];
        EXPECT_EQ(bc.ModuleWidth(u'8').Width, c.M3) << BarcodeKindNames[c.Kind];
    }
    // Code 128 B "A" is start, A, check value and stop: 11 + 11 + 11 + 13 modules.
    TBarCode bc;
    EXPECT_EQ(bc.BarWidth(bkCode128B, u"A"_qs), 46);
    // With the unit 100 its elements of one to four modules are 100, 150, 225 and 300
    // wide: "211214", "111323", "131123", "2331112".
    bc.BarUnit = 100;
    EXPECT_EQ(bc.BarWidth(bkCode128B, u"A"_qs), 3750);
}

TEST(BarcodeEncode, Code39And93AndTheirFullAsciiForms)
{
    TBarCode bc;
    bc.CheckSum = bsNone;
    QString data;
    // Code 39 skips what it has no pattern for; its full-ASCII form writes a lower-case
    // letter as "+" and the letter.
    EXPECT_EQ(bc.Encode(bkCode39, u"AbC"_qs, data), bc.Encode(bkCode39, u"AC"_qs));
    EXPECT_EQ(data, u"AC"_qs);
    EXPECT_EQ(bc.Encode(bkCode39Extended, u"Ab\u00e9\0"_qs, data), bc.Encode(bkCode39, u"A+B%U"_qs));
    EXPECT_EQ(data, u"A+B%U"_qs);
    // Code 93 refuses a character outside its table; its full-ASCII form uses its own
    // shift characters.
    EXPECT_EQ(ErrorText([&] { bc.Encode(bkCode93, u"AbC"_qs); }), u"Invalid barcode: AbC");
    EXPECT_EQ(bc.Encode(bkCode93Extended, u"b$"_qs, data), bc.Encode(bkCode93, u"}B{D"_qs));
    EXPECT_EQ(data, u"}B{D"_qs);
    EXPECT_EQ(bc.Encode(bkCode93Extended, QString(QChar(0)), data), bc.Encode(bkCode93, u"]U"_qs));
}

TEST(BarcodeEncode, Code128SetsAndFunctionCodes)
{
    TBarCode bc;
    bc.CheckSum = bsNone;
    // Codes 195 to 202 are the values 95 to 102; "F1" in set C is FNC1 (102) too.
    EXPECT_EQ(bc.Encode(bkCode128B, QString(QChar(202)) + u"1"_qs), bc.Encode(bkCodeEAN128B, u"1"_qs));
    EXPECT_EQ(bc.Encode(bkCode128C, u"F112"_qs), bc.Encode(bkCodeEAN128C, u"12"_qs));
    // Lower case and DEL are in set B only.
    EXPECT_EQ(ErrorText([&] { bc.Encode(bkCode128B, u"a\u007f"_qs); }), u"(no error)");
    // A character no set of the kind encodes is refused, never drawn as a space.
    const struct
    {
        TBarcodeKind Kind;
        const char16_t* Code;
    } refused[] = {
        {bkCode128A, u"ab"},  {bkCode128A, u"\t"},      {bkCode128B, u"\u00e9"}, {bkCode128B, u"\u0080"},
        {bkCode128C, u"1A"},  {bkCodeEAN128C, u"1 2 "}, {bkCodeEAN128A, u"x"},
    };
    for (const auto& c : refused) {
        const QString code = QString::fromUtf16(c.Code);
        EXPECT_EQ(ErrorText([&] { bc.Encode(c.Kind, code); }), u"Invalid barcode: "_qs + code)
            << BarcodeKindNames[c.Kind];
    }
}

TEST(BarcodeEncode, BadInput)
{
    TBarCode bc;
    const struct
    {
        TBarcodeKind Kind;
        const char16_t* Code;
    } refused[] = {
        {bkCodeEAN13, u"12a"},           {bkCode25interleaved, u"1 2"}, {bkCodeMSI, u"-1"},
        {bkCodePostNet, u"\u0661"},      {bkCodeUPC_Supp5, u"1.5"},      {bkCodeCodabar, u"12a"},
        {bkCode93, u"a"},
    };
    for (const auto& c : refused) {
        const QString code = QString::fromUtf16(c.Code);
        EXPECT_EQ(ErrorText([&] { bc.Encode(c.Kind, code); }), u"Invalid barcode: "_qs + code)
            << BarcodeKindNames[c.Kind];
    }
    EXPECT_EQ(ErrorText([&] { bc.Encode(TBarcodeKind(23), u"abc"_qs); }), u"Invalid barcode type");
    EXPECT_EQ(ErrorText([&] { bc.BarWidth(TBarcodeKind(31), u"1"_qs); }), u"Invalid barcode type");
    // EAN-128's modulo-10 digit takes digits only.
    EXPECT_THROW(bc.Encode(bkCodeEAN128B, u"AB"_qs), EConvertError);
    bc.CheckSum = bsNone;
    EXPECT_EQ(ErrorText([&] { bc.Encode(bkCodeEAN128B, u"AB"_qs); }), u"(no error)");
}

// A long code encodes in proportion: each further character adds its own modules.
TEST(BarcodeEncode, LongCodes)
{
    const struct
    {
        TBarcodeKind Kind;
        QChar Char;
        int32_t PerChar, Frame;
    } cases[] = {
        {bkCode128B, u'x', 11, 11 + 11 + 13}, {bkCode128C, u'7', 11, 11 + 11 + 13},
        {bkCode39, u'Z', 13, 2 * 13 - 1 + 13}, {bkCode93, u'Q', 9, 9 + 9 + 9 + 10},
        {bkCodeMSI, u'9', 12, 3 + 12 + 4},    {bkCodePostNet, u'3', 15, 3 + 1},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        const QString code(10000, c.Char);
        const int32_t width = bc.BarWidth(c.Kind, code);
        EXPECT_EQ(width, c.Frame + (c.Kind == bkCode128C ? 5000 : 10000) * c.PerChar)
            << BarcodeKindNames[c.Kind];
        const QString svg = bc.AsSVG(c.Kind, code, 0, 0, 20);
        EXPECT_TRUE(svg.startsWith(u"<svg width=\""_qs + QString::number(width) + u'"')) << BarcodeKindNames[c.Kind];
    }
}

namespace {

// The EAN digit codes as the standard prints them, seven modules each, 1 a bar; R is L
// inverted and G is R read backwards.
const char* const BitsL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};

std::string BitsR(int d)
{
    std::string r = BitsL[d];
    for (char& c : r)
        c = c == '1' ? '0' : '1';
    return r;
}

std::string BitsG(int d)
{
    const std::string r = BitsR(d);
    return std::string(r.rbegin(), r.rend());
}

// Runs of bars and spaces as module characters: a bar of n modules is '5' + n - 1, a
// space '0' + n - 1.
QString RunsToModules(const std::string& bits)
{
    QString modules;
    for (size_t i = 0; i < bits.size();) {
        size_t j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        modules += QChar((bits[i] == '1' ? '5' : '0') + int(j - i) - 1);
        i = j;
    }
    return modules;
}

// The EAN/UPC check digit: weights 3, 1, 3 ... from the rightmost digit.
char CheckDigit(const std::string& digits)
{
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return char('0' + (10 - sum % 10) % 10);
}

// The first digit of EAN-13 as the parities of the next six (L or G).
const char* const EAN13Parities[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                       "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// UPC-E, number system 0, by the check digit (E = even parity, the G code).
const char* const UPCEParities[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                      "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};

// The symbol of a complete EAN-13, EAN-8 or UPC-A number (its check digit included).
QString EANSymbol(const std::string& number)
{
    std::string bits = "101";
    std::string left, right;
    if (number.size() == 13) {
        for (int i = 1; i <= 6; ++i)
            left += EAN13Parities[number[0] - '0'][i - 1] == 'L' ? BitsL[number[i] - '0'] : BitsG(number[i] - '0');
        right = number.substr(7);
    } else {
        const size_t half = number.size() / 2;
        for (size_t i = 0; i < half; ++i)
            left += BitsL[number[i] - '0'];
        right = number.substr(half);
    }
    bits += left + "01010";
    for (char c : right)
        bits += BitsR(c - '0');
    return RunsToModules(bits + "101");
}

} // namespace

// EAN-8, EAN-13, UPC-A and UPC-E against check digits and symbols built here from the
// standard's bit patterns, not from the encoder's tables.
TEST(BarcodeEncode, EANAndUPCAgainstTheStandardPatterns)
{
    const struct
    {
        TBarcodeKind Kind;
        const char* Code;
        const char* Number; // without the check digit
    } cases[] = {
        {bkCodeEAN13, "400638133393", "400638133393"}, {bkCodeEAN13, "590123412345", "590123412345"},
        {bkCodeEAN13, "978030640615", "978030640615"}, {bkCodeEAN13, "5", "000000000005"},
        // Given with its check digit, EAN-13 and EAN-8 are encoded as given.
        {bkCodeEAN13, "9780306406157", "978030640615"}, {bkCodeEAN8, "9638507", "9638507"},
        {bkCodeEAN8, "96385074", "9638507"},           {bkCodeEAN8, "55123457", "5512345"},
        {bkCodeEAN8, "40170725", "4017072"},           {bkCodeEAN8, "123", "0000123"},
        {bkCodeUPC_A, "03600029145", "03600029145"},   {bkCodeUPC_A, "12345678901", "12345678901"},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        QString data;
        const std::string number = std::string(c.Number) + CheckDigit(c.Number);
        EXPECT_EQ(bc.Encode(c.Kind, Q(c.Code), data), EANSymbol(number)) << c.Code;
        EXPECT_EQ(data, Q(number.c_str())) << c.Code;
    }

    // UPC-E: six digits, the check digit of the UPC-A number they stand for picks the
    // parities; number system 1 takes the opposite ones.
    const struct
    {
        const char* Code;
        const char* Expanded;
    } upce[] = {{"425261", "04210000526"}, {"123456", "01234500006"}, {"654321", "06510000432"},
                {"111113", "01110000011"}, {"222224", "02222000002"}};
    for (const auto& c : upce) {
        for (TBarcodeKind kind : {bkCodeUPC_E0, bkCodeUPC_E1}) {
            std::string expanded = c.Expanded;
            if (kind == bkCodeUPC_E1)
                expanded[0] = '1';
            const char check = CheckDigit(expanded);
            std::string bits = "101";
            for (int i = 0; i < 6; ++i) {
                const bool even = (UPCEParities[check - '0'][i] == 'E') == (kind == bkCodeUPC_E0);
                bits += even ? BitsG(c.Code[i] - '0') : std::string(BitsL[c.Code[i] - '0']);
            }
            TBarCode bc;
            QString data;
            EXPECT_EQ(bc.Encode(kind, Q(c.Code), data), RunsToModules(bits + "010101")) << c.Code;
            EXPECT_EQ(data, Q(c.Code) + QChar(check)) << c.Code;
        }
    }
}

// EAN and UPC codes given with a check digit that is not their own are refused, naming
// the code; a longer code does not fit and is refused too instead of losing digits.
TEST(BarcodeEncode, EANAndUPCWithAWrongCheckDigit)
{
    const struct
    {
        TBarcodeKind Kind;
        const char16_t* Code;
        const char16_t* Error;
    } cases[] = {
        {bkCodeEAN8, u"96385075", u"Invalid barcode: 96385075 has the check digit 5, not 4"},
        {bkCodeEAN8, u"963850742", u"Invalid barcode: 963850742 has more than 8 digits"},
        {bkCodeEAN13, u"4006381333932", u"Invalid barcode: 4006381333932 has the check digit 2, not 1"},
        {bkCodeEAN13, u"40063813339310", u"Invalid barcode: 40063813339310 has more than 13 digits"},
        {bkCodeUPC_A, u"036000291459", u"Invalid barcode: 036000291459 has the check digit 9, not 2"},
        {bkCodeUPC_A, u"0360002914520", u"Invalid barcode: 0360002914520 has more than 12 digits"},
        {bkCodeUPC_E0, u"4252619", u"Invalid barcode: 4252619 has the check digit 9, not 4"},
        {bkCodeUPC_E0, u"42526140", u"Invalid barcode: 42526140 has more than 7 digits"},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        EXPECT_EQ(ErrorText([&] { bc.Encode(c.Kind, QString::fromUtf16(c.Code)); }), QString::fromUtf16(c.Error));
    }
}

// Code set C with an odd number of digits: pairs, then a switch to set B for the last
// digit. No "0" is put in front: it would print another number (0123 for 123) and, in
// EAN-128, shift the application identifiers.
TEST(BarcodeEncode, OddDigitsInSetCSwitchCodeSet)
{
    const struct
    {
        TBarcodeKind Kind;
        const char* Code;
        bool CheckSum;
        const char* Data;
        QList<int32_t> Values; // after Start C (and FNC1)
    } cases[] = {
        {bkCode128C, "123", false, "123", {12, 100, 19}},
        {bkCode128C, "7", false, "7", {100, 23}},
        {bkCode128C, "1234", false, "1234", {12, 34}},
        {bkCodeEAN128C, "10123", false, "10123", {10, 12, 100, 19}},
        {bkCodeEAN128C, "0", false, "0", {100, 16}},
        // The check digit 1 makes 14 digits: whole pairs.
        {bkCodeEAN128C, "0112345678901", true, "01123456789011", {1, 12, 34, 56, 78, 90, 11}},
        // "10" + check digit 9: odd, the 9 in set B.
        {bkCodeEAN128C, "10", true, "109", {10, 100, 25}},
        {bkCodeEAN128C, "3103000150", false, "3103000150", {31, 3, 0, 1, 50}},
        {bkCodeEAN128C, "310300015", false, "310300015", {31, 3, 0, 1, 100, 21}},
    };
    for (const auto& c : cases) {
        TBarCode bc;
        bc.CheckSum = c.CheckSum ? bsModule10 : bsNone;
        // The check value: start value, then each value times its position, FNC1 first.
        const bool ean = c.Kind == bkCodeEAN128C;
        int32_t sum = 105 + (ean ? 102 : 0);
        QString widths = QLatin1String(Code128Widths[105]) + (ean ? QLatin1String(Code128Widths[102]) : QLatin1String());
        for (qsizetype i = 0; i < c.Values.size(); ++i) {
            sum += int32_t(i + (ean ? 2 : 1)) * c.Values[i];
            widths += QLatin1String(Code128Widths[c.Values[i]]);
        }
        widths += QLatin1String(Code128Widths[sum % 103]) + QLatin1String("2331112");
        QString modules;
        for (qsizetype i = 0; i < widths.size(); ++i)
            modules += QChar(widths[i].unicode() + (i % 2 == 0 ? 4 : -1));
        QString data;
        EXPECT_EQ(bc.Encode(c.Kind, Q(c.Code), data), modules) << c.Code;
        EXPECT_EQ(data, Q(c.Data)) << c.Code;
    }
    TBarCode bc;
    bc.CheckSum = bsNone;
    EXPECT_EQ(ErrorText([&] { bc.Encode(bkCodeEAN128C, u"12A"_qs); }), u"Invalid barcode: 12A");
    EXPECT_EQ(ErrorText([&] { bc.Encode(bkCode128C, u"12A"_qs); }), u"Invalid barcode: 12A");
}
