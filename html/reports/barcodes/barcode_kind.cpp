/*
 * Resolves a barcode type name to its kind through the enum's name table, or raises an error
 * listing the known names.
 */
#include "html/reports/barcodes/barcode_kind.h"

#include "platform/runtime/exception.h"

#include <QString>
#include <QStringList>
#include <iterator>

// Stops the build when a kind lacks its name; bkCodeEAN128C must stay last for the count to hold.
static_assert(std::size(BarcodeKindNames) == bkCodeEAN128C + 1);

TBarcodeKind BarcodeKindFromName(QStringView name)
{
    TBarcodeKind kind = bkCode128A;
    if (name.isEmpty() || TextToEnumValue("bk", name, BarcodeKindInfo, kind))
        return kind;
    // Drawing some other symbology would print a barcode that scans as something else.
    QStringList known;
    for (const char* value : BarcodeKindNames)
        known << QLatin1String(value + 2);
    throw Exception(QStringLiteral("Unknown barcode type \"%1\". Known types: %2")
                        .arg(name.toString(), known.join(QStringLiteral(", "))));
}
