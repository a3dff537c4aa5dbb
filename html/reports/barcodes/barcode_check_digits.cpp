/*
 * Computes check digits and check values for barcode texts, each function working alone and
 * keeping no state. The weighted sums run from the rightmost character to the left, and sums are
 * reduced at each step, so a long text cannot overflow them.
 */
#include "html/reports/barcodes/barcode_check_digits.h"

#include "html/reports/barcodes/barcode_tables.h"
#include "platform/runtime/conversions.h"

namespace {

int32_t DigitValue(QChar c)
{
    return StrToInt(QString(c));
}

} // namespace

QChar Modulo10CheckDigit(QStringView digits)
{
    int32_t sum = 0;
    int32_t weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum = (sum + DigitValue(digits[i]) * weight) % 10;
        // Switches between 3 and 1. For "123" the sum runs 9, 1, 4, which gives the digit 6; the
        // outer modulo below turns a 10 into 0.
        weight = 4 - weight;
    }
    return QChar(u'0' + (10 - sum) % 10);
}

QString AddOnCheck(const QString& digits)
{
    if (digits.isEmpty())
        return digits;
    int32_t sum = 0;
    int32_t weight = 3;
    // Starts left of the last character, which is only a placeholder: "120" sums 2 * 3 + 1 * 9 =
    // 15 and becomes "125".
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        sum = (sum + DigitValue(digits[i]) * weight) % 10;
        weight = 12 - weight;
    }
    QString result = digits;
    result[result.size() - 1] = QChar(u'0' + sum);
    return result;
}

QChar MSICheckDigit(QStringView digits)
{
    int32_t total = 0;
    bool doubled = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int32_t d = DigitValue(digits[i]);
        // Adds the two digits of the doubled value: 7 becomes 14 and counts 1 + 4 = 5.
        total = (total + (doubled ? 2 * d / 10 + 2 * d % 10 : d)) % 10;
        doubled = !doubled;
    }
    return QChar(u'0' + (10 - total) % 10);
}

int32_t Code39CheckSum(QStringView text)
{
    int32_t sum = 0;
    for (QChar c : text) {
        // The start character "*" has no check value; within the data it adds nothing.
        const int32_t value = Code39CheckValue(Code39Index(c));
        if (value >= 0)
            sum = (sum + value) % 43;
    }
    return sum;
}

void Code93CheckValues(const QList<int32_t>& values, int32_t& C, int32_t& K)
{
    int32_t cSum = 0;
    int32_t kSum = 0;
    int32_t cWeight = 1;
    int32_t kWeight = 2;
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        cSum = (cSum + values[i] * cWeight) % 47;
        kSum = (kSum + values[i] * kWeight) % 47;
        cWeight = cWeight == 20 ? 1 : cWeight + 1;
        kWeight = kWeight == 15 ? 1 : kWeight + 1;
    }
    C = cSum;
    // For the values 1, 2 the C sum is 2 + 2 = 4 and the K sum 4 + 3 = 7, so C is 4 and K is 11. K
    // weights start at 2 to leave weight 1 for C.
    K = (kSum + C) % 47;
}
