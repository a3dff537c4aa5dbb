#include "html/reports/barcodes/barcode_kind.h"

#include <QString>
#include <iterator>

static_assert(std::size(BarcodeKindNames) == bkCodeEAN128C + 1);

TBarcodeKind BarcodeKindFromName(QStringView name)
{
    QString text = QStringLiteral("bk");
    text += name;
    TBarcodeKind kind = bkCode128A;
    TextToEnumValue(text, BarcodeKindInfo, kind);
    return kind;
}
