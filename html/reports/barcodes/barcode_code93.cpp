// Code 93 and its full-ASCII form.
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"

// Checks the whole code before drawing. Since Data is set last, a refused character leaves it
// untouched. Data gets the code without the two check characters, C and K, which are only drawn.
QString EncodeCode93(const QString& Code, QString& Data)
{
    QList<int32_t> values;
    values.reserve(Code.size());
    for (QChar c : Code) {
        const int32_t value = Code93Index(c);
        if (value < 0)
            RaiseInvalidBarcode(Code);
        values << value;
    }
    int32_t C = 0, K = 0;
    Code93CheckValues(values, C, K);
    // WidthsToModules reads odd places as bars, so each piece before the seven-element stop needs
    // an even length: start "111141" becomes "505080".
    QString widths = QLatin1String(Code93Start);
    for (int32_t value : values)
        widths += QLatin1String(Code93Widths[value]);
    widths += QLatin1String(Code93Widths[C]);
    widths += QLatin1String(Code93Widths[K]);
    widths += QLatin1String(Code93Stop);
    Data = Code;
    return WidthsToModules(widths);
}

// Data receives the expanded text, not Code: "a" becomes "+A" and then "}A", which EncodeCode93
// looks up as two characters.
QString EncodeCode93Extended(const QString& Code, QString& Data)
{
    // The full-ASCII pairs of Code 39 with Code 93's own shift characters; characters
    // above 127 are dropped.
    QString text;
    for (QChar c : Code) {
        if (c.unicode() >= 128)
            continue;
        for (const char* p = Code39FullAscii(c.unicode()); *p; ++p) {
            switch (*p) {
            case '$': text += u'['; break;
            case '%': text += u']'; break;
            case '/': text += u'{'; break;
            case '+': text += u'}'; break;
            default: text += QLatin1Char(*p);
            }
        }
    }
    return EncodeCode93(text, Data);
}
