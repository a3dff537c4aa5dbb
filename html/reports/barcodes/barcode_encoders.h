#pragma once

#include "html/reports/barcodes/barcode_kind.h"

#include <QString>

// The encoders of the symbologies behind TBarCode::Encode. Each turns the data into
// module characters and leaves in Data the text it encoded (padded, with any check digit
// that belongs to the data). Digits-only kinds get digits only; TBarCode checks that.

// "Invalid barcode: " followed by the code.
[[noreturn]] void RaiseInvalidBarcode(const QString& Code);

// The code left-padded with "0" to length; a longer code is kept whole.
QString PadDigits(const QString& Code, qsizetype length);

QString EncodeCode25Interleaved(const QString& Code, QString& Data);
QString EncodeCode25Industrial(const QString& Code, QString& Data);
QString EncodeCode25Matrix(const QString& Code, QString& Data);

QString EncodeCode39(const QString& Code, bool CheckSum, QString& Data);
QString EncodeCode39Extended(const QString& Code, bool CheckSum, QString& Data);

// Kinds bkCode128A to bkCode128C and bkCodeEAN128A to bkCodeEAN128C.
QString EncodeCode128(TBarcodeKind Kind, const QString& Code, bool CheckSum, QString& Data);

QString EncodeCode93(const QString& Code, QString& Data);
QString EncodeCode93Extended(const QString& Code, QString& Data);

QString EncodeMSI(const QString& Code, QString& Data);
QString EncodePostNet(const QString& Code, QString& Data);
QString EncodeCodabar(const QString& Code, QString& Data);

QString EncodeEAN8(const QString& Code, bool CheckSum, QString& Data);
QString EncodeEAN13(const QString& Code, bool CheckSum, QString& Data);
QString EncodeUPC_A(const QString& Code, bool CheckSum, QString& Data);
// Number system 0 (bkCodeUPC_E0) or 1 (bkCodeUPC_E1).
QString EncodeUPC_E(TBarcodeKind Kind, const QString& Code, bool CheckSum, QString& Data);
QString EncodeUPC_Supp2(const QString& Code, QString& Data);
QString EncodeUPC_Supp5(const QString& Code, QString& Data);
