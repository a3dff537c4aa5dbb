// The 2 of 5 family: interleaved, industrial and matrix.
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_tables.h"

namespace {

// Element k of a digit's pattern is wide.
bool Wide(QChar digit, int32_t k)
{
    return TwoOfFivePatterns[digit.unicode() - u'0'][k] == '1';
}

} // namespace

QString EncodeCode25Interleaved(const QString& Code, QString& Data)
{
    // Digits go in pairs; an odd count gets a leading "0" so that no digit is lost.
    Data = Code.size() % 2 == 0 ? Code : u'0' + Code;
    QString modules = QStringLiteral("5050");
    for (qsizetype i = 0; i + 1 < Data.size(); i += 2)
        for (int32_t k = 0; k < 5; ++k) {
            modules += Wide(Data[i], k) ? u'6' : u'5';
            modules += Wide(Data[i + 1], k) ? u'1' : u'0';
        }
    return modules + QLatin1String("605");
}

QString EncodeCode25Industrial(const QString& Code, QString& Data)
{
    Data = Code;
    QString modules = QStringLiteral("606050");
    for (QChar digit : Code)
        for (int32_t k = 0; k < 5; ++k)
            modules += Wide(digit, k) ? u"60" : u"50";
    return modules + QLatin1String("605060");
}

QString EncodeCode25Matrix(const QString& Code, QString& Data)
{
    Data = Code;
    QString modules = QStringLiteral("705050");
    for (QChar digit : Code) {
        for (int32_t k = 0; k < 5; ++k) {
            if (k % 2 == 0)
                modules += Wide(digit, k) ? u'6' : u'5';
            else
                modules += Wide(digit, k) ? u'1' : u'0';
        }
        modules += u'0';
    }
    return modules + QLatin1String("70505");
}
