#pragma once

#include "html/reports/barcodes/barcode_kind.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

// The widths of the four module sizes in drawing units. Whole numbers of any size: a
// large BarUnit gives wide modules, never wrapped ones.
using TBarLineProps = std::array<int32_t, 4>;

// What one module character draws.
enum TBarLineType { blSpace, blBar, blShortBar };

struct TBarModule
{
    int32_t Width = 0;
    TBarLineType LineType = blSpace;
};

// Encodes data as a barcode of one of the supported kinds: first into module characters
// (spaces "0" to "3", full bars "5" to "8", short bars "A" to "D", each of the width
// M[0] to M[3]), then into one SVG path. Failures raise Exception.
class TBarCode
{
public:
    TBarCode();

    int32_t BarUnit = 1;    // the narrowest module
    float BarRatio = 1.5f;  // wide to narrow; clamped per kind by every encoding
    TBarcodeChecksum CheckSum = bsModule10;
    // The colours of the bars and of the background, 0xRRGGBB.
    uint32_t BarColor = 0;
    uint32_t BackgroundColor = 0xFFFFFF;

    // The module string of Code as a barcode of Kind. Data receives the text encoded:
    // padded, with the check digit that belongs to the data.
    QString Encode(TBarcodeKind Kind, const QString& Code, QString& Data);
    QString Encode(TBarcodeKind Kind, const QString& Code);

    // Width and kind of one module character; "Invalid barcode" for any other character.
    TBarModule ModuleWidth(QChar Module) const;

    // The width of the whole barcode, spaces included.
    int32_t BarWidth(TBarcodeKind Kind, const QString& Code);

    // The barcode as an SVG of the given height; x and y are not used.
    QString AsSVG(TBarcodeKind Kind, const QString& Code, int32_t x, int32_t y, int32_t height);

    // The SVG of a module string: a background rectangle in BackgroundColor and one path
    // of a rectangle per bar in BarColor; a short bar covers the lower two fifths.
    QString ModulesToSVG(const QString& Modules, int32_t Width, int32_t Height) const;

private:
    TBarLineProps M{};

    // Clamps BarRatio for the kind and computes M from BarUnit and BarRatio.
    void PrepareWidths(TBarcodeKind Kind);
};
