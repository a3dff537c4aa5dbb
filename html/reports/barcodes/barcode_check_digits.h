#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

// The check digits of the barcode encoder.

// The modulo-10 digit over digits weighted 3, 1, 3 ... from the rightmost one:
// (10 - sum mod 10) mod 10. A non-digit raises the integer-conversion error.
QChar Modulo10CheckDigit(QStringView digits);

// The add-on check: all but the last character are weighted 3, 9, 3 ... from the right,
// and the last character is replaced by sum mod 10. An empty text stays empty.
QString AddOnCheck(const QString& digits);

// The MSI digit: the digits in odd places from the right are doubled digit by digit
// (which gives the digit sum of the doubled number they form), the other digits are
// added as they are, and the check digit is (10 - total mod 10) mod 10.
QChar MSICheckDigit(QStringView digits);

// Code 39: the sum of the check values mod 43.
int32_t Code39CheckSum(QStringView text);

// Code 93: from the rightmost value leftwards, C weights 1 to 20 and K weights 2 to 15,
// each starting again at 1; C is the C sum mod 47, K is (K sum + C) mod 47, so that C
// itself carries K weight 1.
void Code93CheckValues(const QList<int32_t>& values, int32_t& C, int32_t& K);
