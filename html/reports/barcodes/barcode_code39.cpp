// Code 39 and its full-ASCII form.
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"

namespace {

QLatin1String Pattern(QChar c)
{
    return QLatin1String(Code39Patterns[Code39Index(c)]);
}

// The character whose check value is value.
QChar CharOfCheckValue(int32_t value)
{
    return QChar(Code39Chars[value < 39 ? value : value + 1]);
}

} // namespace

QString EncodeCode39(const QString& Code, bool CheckSum, QString& Data)
{
    // Characters outside the table are skipped.
    Data.clear();
    for (QChar c : Code)
        if (Code39Index(c) >= 0)
            Data += c;
    if (CheckSum)
        Data += CharOfCheckValue(Code39CheckSum(Data));
    QString modules = Pattern(u'*') + u'0';
    for (QChar c : Data)
        modules += Pattern(c) + u'0';
    return modules + Pattern(u'*');
}

QString EncodeCode39Extended(const QString& Code, bool CheckSum, QString& Data)
{
    // Characters above 127 have no full-ASCII form and are dropped.
    QString text;
    for (QChar c : Code)
        if (c.unicode() < 128)
            text += QLatin1String(Code39FullAscii(c.unicode()));
    return EncodeCode39(text, CheckSum, Data);
}
