#pragma once

#include "platform/runtime/date_time.h"

#include <QString>

// Check digits of Russian and Kazakh taxpayer numbers, enterprise codes and bank
// accounts, and the IBAN check. Each answers false for any text it cannot check (a wrong
// length, a character other than "0" to "9") and never raises.
namespace framework {

// Russian taxpayer number: 10 digits (one control digit) or 12 (two).
bool CheckINN(const QString& INN);
// Kazakh individual identification number, 12 digits. With a BirthDate above 1 the
// first six digits must also be that date as "ddmmyy".
bool CheckIIN(const QString& IIN, TDateTime BirthDate = 0);
// Kazakh taxpayer registration number, 12 digits.
bool CheckRNN(const QString& RNN);
// Russian enterprise code, 8 digits.
bool CheckOKPO(const QString& Value);
// A 20-digit correspondent account against the bank's identifier code.
bool CheckKS(const QString& Value, const QString& BIK);
// A 20-digit settlement account against the bank's identifier code.
bool CheckRS(const QString& Value, const QString& BIK);
// The check of an international account number: blanks and an "IBAN" before it are
// allowed, letters in either case; two Latin letters, two check digits and Latin
// letters or digits, 15 to 34 characters in all, whose mod-97 remainder is 1.
bool CheckIBAN(const QString& iban);

} // namespace framework
