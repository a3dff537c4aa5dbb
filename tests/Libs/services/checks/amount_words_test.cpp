/*
 * Spells out money amounts in Russian and English words and compares them with fixed texts, down
 * to the last blank. Each case runs through one of four converters: roubles, dollars, tenge or
 * roubles in English. The tables cover the plural and gender forms, the rounding to hundredths and
 * the range of amounts accepted. The last test runs two converters in parallel, because their
 * grammatical genders differ and must not mix.
 */
#include "Libs/services/checks/amount_words.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using namespace framework;

namespace {

struct AmountCase
{
    double value;
    // Compared exactly: an amount without minor units ends with a blank after the currency name,
    // and one with minor units has no blank at the end.
    const char16_t* text;
};

// Takes the converter as an argument so that one table format serves all currencies; a failure
// prints the amount, as the rows have no names.
template <typename F>
void ExpectTexts(F toText, std::initializer_list<AmountCase> cases)
{
    for (const AmountCase& c : cases)
        EXPECT_EQ(toText(c.value), QString::fromUtf16(c.text)) << "value " << c.value;
}

} // namespace

TEST(AmountWords, RoublesAndKopecks)
{
    // The last two digits choose the noun form: 1 and 21 take "рубль", 2 and 22 "рубля", but 11
    // and 12 take "рублей". Thousands and kopecks are feminine, so 21001.02 has "одна тысяча" and
    // "две копейки" around a masculine "один рубль".
    ExpectTexts(ValueToTextRUR, {
        {0, u"ноль рублей "},
        {1000, u"одна тысяча рублей "},
        {0.5, u"ноль рублей пятьдесят копеек"},
        {-21.01, u"минус двадцать один рубль одна копейка"},
        {12, u"двенадцать рублей "},
        {11, u"одиннадцать рублей "},
        {111.11, u"сто одиннадцать рублей одиннадцать копеек"},
        {22.22, u"двадцать два рубля двадцать две копейки"},
        {35.05, u"тридцать пять рублей пять копеек"},
        {1001, u"одна тысяча один рубль "},
        {2000, u"две тысячи рублей "},
        {5000, u"пять тысяч рублей "},
        {12000, u"двенадцать тысяч рублей "},
        {21001.02, u"двадцать одна тысяча один рубль две копейки"},
        {1000000, u"один миллион рублей "},
        {2000002, u"два миллиона два рубля "},
        {5001000, u"пять миллионов одна тысяча рублей "},
        {1000000000, u"один миллиард рублей "},
        {2147483647, u"два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок семь "
                     u"рублей "},
        {-2147483647.5, u"минус два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот "
                        u"сорок семь рублей пятьдесят копеек"},
    });
}

TEST(AmountWords, MinorUnitsComeFromTheRoundedAmount)
{
    // The whole amount is rounded to hundredths before it is split, so a carry reaches the
    // roubles: 0.999 becomes 1.00 and reads as one rouble, not as zero roubles and a hundred
    // kopecks.
    ExpectTexts(ValueToTextRUR, {
        // 0.29 * 100 is 28.999... in binary: still twenty-nine kopecks.
        {0.29, u"ноль рублей двадцать девять копеек"},
        {1.15, u"один рубль пятнадцать копеек"},
        {0.999, u"один рубль "},
        // Halves go to the even neighbour; 9.995 is a half too, though a double holds it
        // a hair below.
        {0.995, u"один рубль "},
        {9.995, u"десять рублей "},
        {0.985, u"ноль рублей девяносто восемь копеек"},
        {1.994, u"один рубль девяносто девять копеек"},
        {-0.999, u"минус один рубль "},
    });
}

TEST(AmountWords, DollarsTengeAndEnglishRoubles)
{
    ExpectTexts(ValueToTextUSD, {
        {2.02, u"два доллара два цента"},
        {0.999, u"один доллар "},
        {1.01, u"один доллар один цент"},
        {5.25, u"пять долларов двадцать пять центов"},
        {13.13, u"тринадцать долларов тринадцать центов"},
        {2000, u"две тысячи долларов "},
        {0.29, u"ноль долларов двадцать девять центов"},
    });
    // Neither "тенге" nor "тиын" changes with the number; only the numerals and the words for
    // thousands and millions do.
    ExpectTexts(ValueToTextKZT, {
        {1, u"один тенге "},
        {2.02, u"два тенге два тиын"},
        {1002001.11, u"один миллион две тысячи один тенге одиннадцать тиын"},
        {0.29, u"ноль тенге двадцать девять тиын"},
    });
    // The singular follows the last digits as in Russian: 21 gives "rouble", 11 gives "roubles".
    // "kop." has one form for all numbers.
    ExpectTexts(ValueToTextRUREn, {
        {21.05, u"twenty one rouble five kop."},
        {0, u"zero roubles "},
        {11, u"eleven roubles "},
        {40.4, u"forty roubles forty kop."},
        {1200, u"one thousand two hundred roubles "},
        {2003000, u"two million three thousand roubles "},
        {1000000000, u"one billion roubles "},
        {-3.99, u"minus three roubles ninety nine kop."},
        {0.29, u"zero roubles twenty nine kop."},
    });
}

TEST(AmountWords, AmountsBeyondThe32BitRangeOrNotNumbersRaise)
{
    // The range is symmetric: -2147483648 raises although a 32-bit integer can hold it. The limit
    // applies after rounding, which is why 2147483647.995 fails while 2147483647.99 below passes.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 2147483648.0, -2147483648.0,
                          2147483647.995, // rounds up to 2,147,483,648
                          1e300, -1e19};
    for (double value : bad) {
        EXPECT_THROW(ValueToTextRUR(value), Exception) << value;
        EXPECT_THROW(ValueToTextUSD(value), Exception) << value;
        EXPECT_THROW(ValueToTextRUREn(value), Exception) << value;
        EXPECT_THROW(ValueToTextKZT(value), Exception) << value;
    }
    EXPECT_NO_THROW(ValueToTextRUR(2147483647.99));
}

TEST(AmountWords, GenderFormsDoNotLeakBetweenThreads)
{
    // Feminine kopecks and thousands next to masculine cents and dollars: each thread
    // must keep its own forms.
    const QString roubles = ValueToTextRUR(2002.02);
    const QString dollars = ValueToTextUSD(2002.02);
    // The two texts are checked against literals first, so that the threads compare with answers
    // known to be right.
    EXPECT_EQ(roubles, u"две тысячи два рубля две копейки"_qs);
    EXPECT_EQ(dollars, u"две тысячи два доллара два цента"_qs);
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector is never resized, so the counters
    // need no lock.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                if ((t % 2 ? ValueToTextUSD(2002.02) != dollars : ValueToTextRUR(2002.02) != roubles))
                    ++mismatches[size_t(t)];
        });
    // All threads must be joined before the counters are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
