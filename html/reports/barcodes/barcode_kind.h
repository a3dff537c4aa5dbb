#pragma once

#include "html/markup/strings/enum_names.h"

#include <QStringView>

// The symbologies the barcode encoder draws, in their stored order.
enum TBarcodeKind {
    bkCode25interleaved,
    bkCode25industrial,
    bkCode25matrix,
    bkCode39,
    bkCode39Extended,
    bkCode128A,
    bkCode128B,
    bkCode128C,
    bkCode93,
    bkCode93Extended,
    bkCodeMSI,
    bkCodePostNet,
    bkCodeCodabar,
    bkCodeEAN8,
    bkCodeEAN13,
    bkCodeUPC_A,
    bkCodeUPC_E0,
    bkCodeUPC_E1,
    bkCodeUPC_Supp2,
    bkCodeUPC_Supp5,
    bkCodeEAN128A,
    bkCodeEAN128B,
    bkCodeEAN128C,
};

inline constexpr const char* BarcodeKindNames[] = {
    "bkCode25interleaved", "bkCode25industrial", "bkCode25matrix", "bkCode39",
    "bkCode39Extended",    "bkCode128A",         "bkCode128B",     "bkCode128C",
    "bkCode93",            "bkCode93Extended",   "bkCodeMSI",      "bkCodePostNet",
    "bkCodeCodabar",       "bkCodeEAN8",         "bkCodeEAN13",    "bkCodeUPC_A",
    "bkCodeUPC_E0",        "bkCodeUPC_E1",       "bkCodeUPC_Supp2", "bkCodeUPC_Supp5",
    "bkCodeEAN128A",       "bkCodeEAN128B",      "bkCodeEAN128C",
};
inline constexpr TEnumInfo BarcodeKindInfo{"TBarcodeKind", BarcodeKindNames};

// Whether the optional check digits of the kinds that have one are added.
enum TBarcodeChecksum { bsNone, bsModule10 };

// The kind a type name stands for: "bk" is put in front, hyphens are ignored and case
// does not matter, so "CodeEAN13", "code-128c" and "Code128B" are all accepted. An empty
// name gives bkCode128A; any other name raises 'Unknown barcode type "<name>". Known
// types: ' followed by the names without "bk", separated by ", ".
TBarcodeKind BarcodeKindFromName(QStringView name);
