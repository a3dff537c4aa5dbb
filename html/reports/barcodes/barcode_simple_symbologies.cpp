// MSI, POSTNET and Codabar: one pattern per character between a start and a stop.
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"

namespace {

// Needs "0" to "9": the result indexes ten-entry tables unchecked.
int32_t Digit(QChar c)
{
    return c.unicode() - u'0';
}

} // namespace

QString EncodeMSI(const QString& Code, QString& Data)
{
    Data = Code + MSICheckDigit(Code);
    QString modules = QStringLiteral("60");
    // Each digit gives four bar-and-space pairs, high bit first: 5 (0101) is "51605160".
    for (QChar c : Data)
        modules += QLatin1String(MSIPatterns[Digit(c)]);
    return modules + QLatin1String("515");
}

QString EncodePostNet(const QString& Code, QString& Data)
{
    Data = Code;
    QString modules = QStringLiteral("51");
    for (QChar c : Code)
        modules += QLatin1String(PostNetPatterns[Digit(c)]);
    // Each digit ends in a space, so a final tall bar closes the symbol.
    return modules + u'5';
}

// The start A and stop B are drawn but left out of Data; a narrow space parts neighbouring
// patterns.
QString EncodeCodabar(const QString& Code, QString& Data)
{
    const auto pattern = [](QChar c) { return QLatin1String(CodabarPatterns[CodabarIndex(c)]); };
    QString modules = pattern(u'A') + u'0';
    for (QChar c : Code) {
        // Must come before pattern(c), which would index the table with -1.
        if (CodabarIndex(c) < 0)
            RaiseInvalidBarcode(Code);
        modules += pattern(c) + u'0';
    }
    Data = Code;
    return modules + pattern(u'B');
}
