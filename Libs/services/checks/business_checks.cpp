#include "Libs/services/checks/business_checks.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace framework {

namespace {

// The digits of s, or nothing when s does not have exactly length characters, all of
// them "0" to "9" (digits of other scripts do not count).
bool ReadDigits(const QString& s, qsizetype length, std::vector<int>& digits)
{
    if (s.size() != length)
        return false;
    digits.resize(size_t(length));
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        digits[size_t(i)] = c - u'0';
    }
    return true;
}

// The sum of the first weights.size() digits, each times its weight.
int WeightedSum(const std::vector<int>& digits, std::span<const int> weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += digits[i] * weights[i];
    return sum;
}

// Whether the 23-digit key of an account passes: the digits times 7, 1, 3, 7, 1, 3, ...
// add up to a multiple of 10.
bool AccountKeyValid(const QString& key)
{
    std::vector<int> digits;
    if (!ReadDigits(key, 23, digits))
        return false;
    static constexpr int weights[3] = {7, 1, 3};
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += digits[i] * weights[i % 3] % 10;
    return sum % 10 == 0;
}

// The latest date the calendar routines handle (31.12.9999).
constexpr TDateTime LastDate = 2958465.0;

} // namespace

bool CheckINN(const QString& INN)
{
    static constexpr int w10[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int w11[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int w12[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    std::vector<int> d;
    if (ReadDigits(INN, 10, d))
        return WeightedSum(d, w10) % 11 % 10 == d[9];
    if (ReadDigits(INN, 12, d))
        return WeightedSum(d, w11) % 11 % 10 == d[10] && WeightedSum(d, w12) % 11 % 10 == d[11];
    return false;
}

bool CheckIIN(const QString& IIN, TDateTime BirthDate)
{
    static constexpr int first[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static constexpr int second[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2};
    std::vector<int> d;
    if (!ReadDigits(IIN, 12, d))
        return false;
    if (BirthDate > 1) {
        // A date the calendar cannot hold is no birth date any number can match.
        if (!(BirthDate <= LastDate))
            return false;
        if (IIN.left(6) != FormatDateTime(QStringLiteral("ddmmyy"), BirthDate))
            return false;
    }
    int c = WeightedSum(d, first) % 11;
    if (c == 10) {
        c = WeightedSum(d, second) % 11;
        if (c == 10)
            return false;
    }
    return c == d[11];
}

bool CheckRNN(const QString& RNN)
{
    std::vector<int> d;
    if (!ReadDigits(RNN, 12, d))
        return false;
    // Row k weighs digit j with k + j - 1, counting on from 1 after 10.
    for (int k = 1; k <= 10; ++k) {
        std::array<int, 11> weights;
        for (int j = 0; j < 11; ++j)
            weights[size_t(j)] = (k - 1 + j) % 10 + 1;
        const int c = WeightedSum(d, weights) % 11;
        if (c != 10)
            return c == d[11];
    }
    return false;
}

bool CheckOKPO(const QString& Value)
{
    static constexpr int first[] = {1, 2, 3, 4, 5, 6, 7};
    static constexpr int second[] = {3, 4, 5, 6, 7, 8, 9};
    std::vector<int> d;
    if (!ReadDigits(Value, 8, d))
        return false;
    int c = WeightedSum(d, first) % 11;
    if (c == 10) {
        c = WeightedSum(d, second) % 11;
        if (c == 10)
            c = 0;
    }
    return c == d[7];
}

bool CheckKS(const QString& Value, const QString& BIK)
{
    if (Value.size() != 20 || BIK.size() < 6)
        return false;
    return AccountKeyValid(QLatin1Char('0') + BIK.mid(4, 2) + Value);
}

bool CheckRS(const QString& Value, const QString& BIK)
{
    if (Value.size() != 20 || BIK.size() < 3)
        return false;
    return AccountKeyValid(BIK.right(3) + Value);
}

bool CheckIBAN(const QString& iban)
{
    QString s = AnsiUpperCase(QString(iban).remove(QLatin1Char(' ')));
    const qsizetype prefix = s.indexOf(QLatin1StringView("IBAN"));
    if (prefix >= 0)
        s.remove(prefix, 4);
    // Only a well-formed number is computed: a country code of two Latin letters, two
    // check digits, then Latin letters and digits, 15 to 34 characters in all. Any other
    // character would otherwise spoil the arithmetic and let a garbled number through
    // once in 97 times.
    if (s.size() < 15 || s.size() > 34)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool letter = c >= u'A' && c <= u'Z';
        const bool digit = c >= u'0' && c <= u'9';
        if (i < 2 ? !letter : i < 4 ? !digit : !(letter || digit))
            return false;
    }
    s = s.mid(4) + s.left(4);

    QString digits;
    digits.reserve(s.size() * 2);
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            digits += QString::number(c - u'A' + 10);
        else
            digits += ch;
    }

    // The remainder of a number too long for any integer, taken 9 digits at a time: the
    // remainder so far, then as many further digits as make the piece 9 long.
    QString remainder;
    qsizetype pos = 0;
    while (pos < digits.size()) {
        const qsizetype take = 9 - remainder.size();
        const QString piece = remainder + digits.mid(pos, take);
        pos += take;
        int64_t value = 0;
        bool number = !piece.isEmpty();
        for (const QChar ch : piece) {
            if (ch.unicode() < u'0' || ch.unicode() > u'9') {
                number = false;
                break;
            }
            value = value * 10 + (ch.unicode() - u'0');
        }
        // A piece that is no number (a character other than a digit or a Latin letter
        // was in the text) leaves nothing over, as the check has always done.
        remainder = QString::number(number ? value % 97 : 0);
    }
    return remainder == QLatin1String("1");
}

} // namespace framework
