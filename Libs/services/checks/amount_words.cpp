#include "Libs/services/checks/amount_words.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/rounding.h"

#include <cmath>
#include <cstdint>

namespace framework {

namespace {

// The three forms of a counted word: for 1, for 2 to 4, and for 0 and 5 to 20.
struct TWordForms
{
    const char16_t* One;
    const char16_t* Few;
    const char16_t* Many;
};

enum TGender { gMasculine, gFeminine };

// How a currency is written: its number words (Russian or English), its word forms with
// the gender of their numbers, and the words for zero and minus.
struct TCurrencyWords
{
    bool English;
    TWordForms Currency;
    TGender CurrencyGender;
    TWordForms Minor;
    TGender MinorGender;
};

const char16_t* const RussianUnits[20] = {
    u"", u"один ", u"два ", u"три ", u"четыре ", u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять ",
    u"десять ", u"одиннадцать ", u"двенадцать ", u"тринадцать ", u"четырнадцать ", u"пятнадцать ",
    u"шестнадцать ", u"семнадцать ", u"восемнадцать ", u"девятнадцать "};
const char16_t* const RussianTens[10] = {u"", u"десять ", u"двадцать ", u"тридцать ", u"сорок ", u"пятьдесят ",
                                         u"шестьдесят ", u"семьдесят ", u"восемьдесят ", u"девяносто "};
const char16_t* const RussianHundreds[10] = {u"", u"сто ", u"двести ", u"триста ", u"четыреста ", u"пятьсот ",
                                             u"шестьсот ", u"семьсот ", u"восемьсот ", u"девятьсот "};
const char16_t* const EnglishUnits[20] = {
    u"", u"one ", u"two ", u"three ", u"four ", u"five ", u"six ", u"seven ", u"eight ", u"nine ", u"ten ",
    u"eleven ", u"twelve ", u"thirteen ", u"fourteen ", u"fifteen ", u"sixteen ", u"seventeen ", u"eighteen ",
    u"nineteen "};
const char16_t* const EnglishTens[10] = {u"", u"ten ", u"twenty ", u"thirty ", u"forty ",
                                         u"fifty ", u"sixty ", u"seventy ", u"eighty ", u"ninety "};
const char16_t* const EnglishHundreds[10] = {u"", u"one hundred ", u"two hundred ", u"three hundred ",
                                             u"four hundred ", u"five hundred ", u"six hundred ",
                                             u"seven hundred ", u"eight hundred ", u"nine hundred "};

const TWordForms RussianScales[3] = {{u"тысяча ", u"тысячи ", u"тысяч "},
                                     {u"миллион ", u"миллиона ", u"миллионов "},
                                     {u"миллиард ", u"миллиарда ", u"миллиардов "}};
const TGender RussianScaleGenders[3] = {gFeminine, gMasculine, gMasculine};
const TWordForms EnglishScales[3] = {{u"thousand ", u"thousand ", u"thousand "},
                                     {u"million ", u"million ", u"million "},
                                     {u"billion ", u"billion ", u"billion "}};

// The form a number asks of the word it counts: by its last digit, the teens taking the
// form of many.
const char16_t* FormFor(const TWordForms& forms, int64_t n)
{
    const int64_t lastTwo = n % 100;
    if (lastTwo >= 10 && lastTwo <= 19)
        return forms.Many;
    const int64_t last = n % 10;
    if (last == 1)
        return forms.One;
    if (last >= 2 && last <= 4)
        return forms.Few;
    return forms.Many;
}

// A number from 0 to 999 in words; nothing for 0. The gender decides the Russian words
// for 1 and 2, and is chosen per call, so nothing shared changes.
QString GroupWords(int n, bool english, TGender gender)
{
    const char16_t* const* units = english ? EnglishUnits : RussianUnits;
    const char16_t* const* tens = english ? EnglishTens : RussianTens;
    const char16_t* const* hundreds = english ? EnglishHundreds : RussianHundreds;
    QString words = QString::fromUtf16(hundreds[n / 100]);
    const int rest = n % 100;
    int unit = rest;
    if (rest >= 20) {
        words += QString::fromUtf16(tens[rest / 10]);
        unit = rest % 10;
    }
    if (!english && gender == gFeminine && (unit == 1 || unit == 2))
        words += unit == 1 ? u"одна " : u"две ";
    else
        words += QString::fromUtf16(units[unit]);
    return words;
}

// The amount in whole minor units, which decides both parts, so a binary fraction that
// lies a hair below its decimal value still gives its cents (0.29 * 100 is 28.999...).
// The hundredfold amount is judged on its 15 significant digits, all a double holds for
// sure: 9.995 (held as 9.99499...) is the same half as 0.995, and halves go to the even
// neighbour, as the platform's rounding does.
int64_t MinorUnits(double amount)
{
    const double hundredfold = QString::number(amount * 100, 'g', 15).toDouble();
    return RoundHalfEven(hundredfold);
}

QString ValueToText(double Value, const TCurrencyWords& c)
{
    if (!std::isfinite(Value))
        throw Exception(QStringLiteral("The amount %1 cannot be written in words").arg(Value));
    const bool negative = Value < 0;
    const double amount = std::fabs(Value);
    constexpr int64_t MaxWhole = 2147483647;
    const int64_t minorTotal = amount < double(MaxWhole + 1) ? MinorUnits(amount) : -1;
    if (minorTotal < 0 || minorTotal / 100 > MaxWhole)
        throw Exception(QStringLiteral("The amount %1 is too large to be written in words").arg(Value, 0, 'f', 2));
    const int64_t whole = minorTotal / 100;
    const int64_t minor = minorTotal % 100;

    QString result;
    if (negative)
        result += c.English ? u"minus " : u"минус ";
    // Billions, millions and thousands, the largest first.
    for (int scale = 2; scale >= 0; --scale) {
        int64_t divisor = 1000;
        for (int i = 0; i < scale; ++i)
            divisor *= 1000;
        const int group = int(whole / divisor % 1000);
        if (group == 0)
            continue;
        const TWordForms& forms = c.English ? EnglishScales[scale] : RussianScales[scale];
        result += GroupWords(group, c.English, c.English ? gMasculine : RussianScaleGenders[scale]);
        result += QString::fromUtf16(FormFor(forms, group));
    }
    const int lowest = int(whole % 1000);
    if (lowest == 0 && whole < 1000)
        result += c.English ? u"zero " : u"ноль ";
    else
        result += GroupWords(lowest, c.English, c.CurrencyGender);
    result += QString::fromUtf16(FormFor(c.Currency, lowest));
    if (minor != 0) {
        result += GroupWords(int(minor), c.English, c.MinorGender);
        result += QString::fromUtf16(FormFor(c.Minor, minor));
    }
    return result;
}

} // namespace

QString ValueToTextRUR(double Value)
{
    static const TCurrencyWords words{false,
                                      {u"рубль ", u"рубля ", u"рублей "},
                                      gMasculine,
                                      {u"копейка", u"копейки", u"копеек"},
                                      gFeminine};
    return ValueToText(Value, words);
}

QString ValueToTextUSD(double Value)
{
    static const TCurrencyWords words{false,
                                      {u"доллар ", u"доллара ", u"долларов "},
                                      gMasculine,
                                      {u"цент", u"цента", u"центов"},
                                      gMasculine};
    return ValueToText(Value, words);
}

QString ValueToTextRUREn(double Value)
{
    static const TCurrencyWords words{true,
                                      {u"rouble ", u"roubles ", u"roubles "},
                                      gMasculine,
                                      {u"kop.", u"kop.", u"kop."},
                                      gMasculine};
    return ValueToText(Value, words);
}

QString ValueToTextKZT(double Value)
{
    static const TCurrencyWords words{false,
                                      {u"тенге ", u"тенге ", u"тенге "},
                                      gMasculine,
                                      {u"тиын", u"тиын", u"тиын"},
                                      gMasculine};
    return ValueToText(Value, words);
}

} // namespace framework
