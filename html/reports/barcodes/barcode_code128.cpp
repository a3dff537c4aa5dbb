// Code 128 with code sets A, B and C, and the same with FNC1 in front (EAN-128).
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"

#include <QList>

namespace {

enum TCodeSet { csA, csB, csC };

TCodeSet CodeSetOf(TBarcodeKind Kind)
{
    switch (Kind) {
    case bkCode128A:
    case bkCodeEAN128A: return csA;
    case bkCode128B:
    case bkCodeEAN128B: return csB;
    default: return csC;
    }
}

// The value of one character in set A (codes 32 to 95) or B (32 to 127); the codes 195
// to 202 stand for the values 95 to 102, the function and shift codes. -1 when the set
// has no value for the character.
int32_t CharValue(TCodeSet set, char16_t c)
{
    if (c >= 32 && c <= (set == csA ? 95 : 127))
        return c - 32;
    if (c >= 195 && c <= 202)
        return c - 100;
    return -1;
}

// The value of a pair of characters in set C: "00" to "99", then "CB", "CA" and "F1"
// for 100 to 102; -1 for any other pair.
int32_t PairValue(QChar first, QChar second)
{
    const char16_t a = first.unicode(), b = second.unicode();
    if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9')
        return (a - u'0') * 10 + (b - u'0');
    if (a == u'C' && b == u'B')
        return 100;
    if (a == u'C' && b == u'A')
        return 101;
    if (a == u'F' && b == u'1')
        return 102;
    return -1;
}

} // namespace

QString EncodeCode128(TBarcodeKind Kind, const QString& Code, bool CheckSum, QString& Data)
{
    const TCodeSet set = CodeSetOf(Kind);
    const bool ean = Kind >= bkCodeEAN128A;
    Data = Code;
    if (ean && CheckSum)
        Data += Modulo10CheckDigit(Data);

    const int32_t start = set == csA ? Code128StartA : set == csB ? Code128StartB : Code128StartC;
    QList<int32_t> values;
    if (ean)
        values << Code128FNC1;
    // A character the set cannot encode is refused rather than drawn as some other
    // character: the symbol would scan as data nobody gave.
    if (set == csC) {
        // An odd count of digits ends in set B: its last digit follows a code-set switch.
        // A "0" in front would print another number (0123 for 123) and, in EAN-128,
        // shift every application identifier by one digit.
        const bool oddTail = Data.size() % 2 != 0;
        const qsizetype pairsEnd = oddTail ? Data.size() - 1 : Data.size();
        for (qsizetype i = 0; i + 1 < pairsEnd; i += 2) {
            const int32_t value = PairValue(Data[i], Data[i + 1]);
            if (value < 0)
                RaiseInvalidBarcode(Code);
            values << value;
        }
        if (oddTail) {
            const QChar last = Data.back();
            if (last < u'0' || last > u'9')
                RaiseInvalidBarcode(Code);
            values << Code128CodeB << CharValue(csB, last.unicode());
        }
    } else {
        for (QChar c : Data) {
            const int32_t value = CharValue(set, c.unicode());
            if (value < 0)
                RaiseInvalidBarcode(Code);
            values << value;
        }
    }

    int32_t sum = start;
    QString widths = QLatin1String(Code128Widths[start]);
    for (qsizetype i = 0; i < values.size(); ++i) {
        sum = int32_t((sum + int64_t(i + 1) % 103 * values[i]) % 103);
        widths += QLatin1String(Code128Widths[values[i]]);
    }
    widths += QLatin1String(Code128Widths[sum]);
    widths += QLatin1String(Code128Widths[Code128Stop]);
    return WidthsToModules(widths);
}
