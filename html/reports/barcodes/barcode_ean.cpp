// EAN-8, EAN-13, UPC-A, UPC-E and the two- and five-digit add-ons.
#include "html/reports/barcodes/barcode_encoders.h"

#include "html/reports/barcodes/barcode_check_digits.h"
#include "html/reports/barcodes/barcode_tables.h"
#include "platform/runtime/exception.h"

namespace {

int32_t Digit(QChar c)
{
    return c.unicode() - u'0';
}

QLatin1String CodeL(QChar c)
{
    return QLatin1String(EANCodeL[Digit(c)]);
}

QLatin1String CodeG(QChar c)
{
    return QLatin1String(EANCodeG[Digit(c)]);
}

QLatin1String CodeR(QChar c)
{
    return QLatin1String(EANCodeR[Digit(c)]);
}

// A symbol of two halves between the guard bars: the left half's modules as given, the
// right half's digits in R code.
QString BetweenGuards(const QString& LeftModules, QStringView RightDigits)
{
    QString modules = QStringLiteral("505") + LeftModules + QLatin1String("05050");
    for (QChar digit : RightDigits)
        modules += CodeR(digit);
    return modules + QLatin1String("505");
}

// The digits in L code.
QString LeftCodes(QStringView Digits)
{
    QString modules;
    for (QChar digit : Digits)
        modules += CodeL(digit);
    return modules;
}

// The UPC-A number that a UPC-E symbol of number system ns and six digits stands for,
// without its check digit: the six digits are spread over manufacturer and product
// numbers by the last of them.
QString ExpandUPC_E(QChar ns, const QString& d)
{
    const QString zeros4(4, u'0'), zeros5(5, u'0');
    QString a(ns);
    switch (Digit(d[5])) {
    case 0:
    case 1:
    case 2:
        a += d.left(2) + d[5] + zeros4 + d.mid(2, 3);
        break;
    case 3:
        a += d.left(3) + zeros5 + d.mid(3, 2);
        break;
    case 4:
        a += d.left(4) + zeros5 + d[4];
        break;
    default:
        a += d.left(5) + zeros4 + d[5];
        break;
    }
    return a;
}

// Whether a code is as long as its symbol and so carries its own check digit. More
// digits than the symbol holds would be cut, printing a number nobody gave: refused.
bool HoldsCheckDigit(const QString& Code, qsizetype Length)
{
    if (Code.size() > Length)
        throw Exception(QStringLiteral("Invalid barcode: ") + Code + QStringLiteral(" has more than ") +
                        QString::number(Length) + QStringLiteral(" digits"));
    return Code.size() == Length;
}

// A check digit given with the code must be the one its number has: a scanner would
// refuse the symbol, or a replaced digit would hide a mistyped number.
void VerifyCheckDigit(const QString& Code, QChar Check)
{
    if (Code.back() != Check)
        throw Exception(QStringLiteral("Invalid barcode: ") + Code + QStringLiteral(" has the check digit ") +
                        Code.back() + QStringLiteral(", not ") + Check);
}

} // namespace

QString PadDigits(const QString& Code, qsizetype length)
{
    return Code.size() >= length ? Code : QString(length - Code.size(), u'0') + Code;
}

QString EncodeEAN8(const QString& Code, bool CheckSum, QString& Data)
{
    if (CheckSum && HoldsCheckDigit(Code, 8)) {
        VerifyCheckDigit(Code, Modulo10CheckDigit(QStringView(Code).first(7)));
        Data = Code;
    } else if (CheckSum) {
        Data = PadDigits(Code, 7);
        Data += Modulo10CheckDigit(Data);
    } else {
        Data = PadDigits(Code, 8).left(8);
    }
    return BetweenGuards(LeftCodes(QStringView(Data).first(4)), QStringView(Data).sliced(4, 4));
}

QString EncodeEAN13(const QString& Code, bool CheckSum, QString& Data)
{
    if (CheckSum && HoldsCheckDigit(Code, 13)) {
        VerifyCheckDigit(Code, Modulo10CheckDigit(QStringView(Code).first(12)));
        Data = Code;
    } else if (CheckSum) {
        Data = PadDigits(Code, 12);
        Data += Modulo10CheckDigit(Data);
    } else {
        Data = PadDigits(Code, 13).left(13);
    }
    // The first digit is drawn by the L or G codes of the next six.
    const char* parity = EAN13Parity[Digit(Data[0])];
    QString left;
    for (int32_t i = 1; i <= 6; ++i)
        left += parity[i - 1] == 'A' ? CodeL(Data[i]) : CodeG(Data[i]);
    return BetweenGuards(left, QStringView(Data).sliced(7, 6));
}

QString EncodeUPC_A(const QString& Code, bool CheckSum, QString& Data)
{
    // With a check digit, eleven digits are the number and a twelfth its check digit;
    // padding to twelve first would push the last digit of a shorter number out.
    if (CheckSum && HoldsCheckDigit(Code, 12)) {
        VerifyCheckDigit(Code, Modulo10CheckDigit(QStringView(Code).first(11)));
        Data = Code;
    } else if (CheckSum) {
        Data = PadDigits(Code, 11);
        Data += Modulo10CheckDigit(Data);
    } else {
        Data = PadDigits(Code, 12).left(12);
    }
    return BetweenGuards(LeftCodes(QStringView(Data).first(6)), QStringView(Data).sliced(6, 6));
}

QString EncodeUPC_E(TBarcodeKind Kind, const QString& Code, bool CheckSum, QString& Data)
{
    const QChar ns = Kind == bkCodeUPC_E1 ? u'1' : u'0';
    // Six digits are the number and the seventh its check digit, which scanners compare
    // with the check digit of the UPC-A number the symbol expands to.
    if (CheckSum && HoldsCheckDigit(Code, 7)) {
        VerifyCheckDigit(Code, Modulo10CheckDigit(ExpandUPC_E(ns, Code.left(6))));
        Data = Code;
    } else if (CheckSum) {
        Data = PadDigits(Code, 6);
        Data += Modulo10CheckDigit(ExpandUPC_E(ns, Data));
    } else {
        Data = PadDigits(Code, 7).left(7);
    }
    // The check digit is not drawn; it picks the code of each digit. Number system 1
    // takes the opposite codes of number system 0.
    const char* parity = UPCEParity[Digit(Data[6])];
    const char gCode = ns == u'0' ? 'E' : 'o';
    QString modules = QStringLiteral("505");
    for (int32_t i = 0; i < 6; ++i)
        modules += parity[i] == gCode ? CodeG(Data[i]) : CodeL(Data[i]);
    return modules + QLatin1String("050505");
}

QString EncodeUPC_Supp2(const QString& Code, QString& Data)
{
    Data = PadDigits(Code, 2).left(2);
    // Both digits' codes come from the number mod 4: 0 LL, 1 LG, 2 GL, 3 GG.
    const int32_t parity = (Digit(Data[0]) * 10 + Digit(Data[1])) % 4;
    QString modules = QStringLiteral("506");
    modules += parity & 2 ? CodeG(Data[0]) : CodeL(Data[0]);
    modules += u"05";
    modules += parity & 1 ? CodeG(Data[1]) : CodeL(Data[1]);
    return modules;
}

QString EncodeUPC_Supp5(const QString& Code, QString& Data)
{
    Data = PadDigits(Code, 5).left(5);
    // The check digit is not drawn; its parity row picks each digit's code.
    const QString checked = AddOnCheck(Data + u'0');
    const char* parity = UPCEParity[Digit(checked.back())];
    QString modules = QStringLiteral("506");
    for (int32_t i = 0; i < 5; ++i) {
        if (i > 0)
            modules += u"05";
        modules += parity[i + 1] == 'E' ? CodeG(Data[i]) : CodeL(Data[i]);
    }
    return modules;
}
