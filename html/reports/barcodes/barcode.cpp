/*
 * Turns a text into a string of bar and space modules and draws that string as SVG. Encode
 * computes the widths in M for the kind, checks digit-only kinds and passes the code to that
 * kind's encoder. ModuleWidth then reads M for each character, both when measuring and when
 * drawing. M is therefore state shared between calls: a module string should be measured and drawn
 * before the object encodes another kind or other settings.
 */
#include "html/reports/barcodes/barcode.h"

#include "html/markup/css/colors.h"
#include "html/reports/barcodes/barcode_encoders.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Kinds not listed here reach their encoder without a check of their characters.
bool DigitsOnly(TBarcodeKind Kind)
{
    switch (Kind) {
    case bkCode25interleaved:
    case bkCode25industrial:
    case bkCode25matrix:
    case bkCodeMSI:
    case bkCodePostNet:
    case bkCodeEAN8:
    case bkCodeEAN13:
    case bkCodeUPC_A:
    case bkCodeUPC_E0:
    case bkCodeUPC_E1:
    case bkCodeUPC_Supp2:
    case bkCodeUPC_Supp5: return true;
    default: return false;
    }
}

bool IsDigits(const QString& Code)
{
    // Comparing with "0" to "9" keeps out the other Unicode digits. An empty code passes, so the
    // encoder is the one to deal with it.
    return std::all_of(Code.begin(), Code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

constexpr int64_t IntegerLow = std::numeric_limits<int32_t>::min();
constexpr int64_t IntegerHigh = std::numeric_limits<int32_t>::max();

// A width in the range of Integer: one beyond it is clamped, as is a ratio that is no
// number at all (to 0).
int32_t ToWidth(double value)
{
    // Has to come before the clamp, which would let a NaN through to the cast.
    if (std::isnan(value))
        return 0;
    // The clamp works on the double because casting a value outside int32_t is undefined.
    return int32_t(RoundHalfEven(std::clamp(value, double(IntegerLow), double(IntegerHigh))));
}

int32_t ToWidth(int64_t value)
{
    return int32_t(std::clamp(value, IntegerLow, IntegerHigh));
}

} // namespace

void RaiseInvalidBarcode(const QString& Code)
{
    throw Exception(QStringLiteral("Invalid barcode: ") + Code);
}

TBarCode::TBarCode()
{
    // Fills M so that modules can be measured before the first Encode. This kind does not clamp
    // BarRatio, so the defaults 1 and 1.5 give the widths 1, 2, 3 and 4.
    PrepareWidths(bkCode128A);
}

// The clamped ratio is stored back in BarRatio and stays for later calls: after bkCode39 the
// default 1.5 has become 2, and a following bkCode128A works with 2.
void TBarCode::PrepareWidths(TBarcodeKind Kind)
{
    switch (Kind) {
    case bkCode25interleaved:
    case bkCode25industrial:
    case bkCode39:
    case bkCode39Extended:
    case bkCodeCodabar:
    case bkCodeEAN8:
    case bkCodeEAN13:
    case bkCodeUPC_A:
    case bkCodeUPC_E0:
    case bkCodeUPC_E1:
    case bkCodeUPC_Supp2:
    case bkCodeUPC_Supp5: BarRatio = std::clamp(BarRatio, 2.0f, 3.0f); break;
    case bkCode25matrix: BarRatio = std::clamp(BarRatio, 2.25f, 3.0f); break;
    default: break;
    }
    M[0] = BarUnit;
    M[1] = ToWidth(double(BarUnit) * BarRatio);
    // The 64-bit product cannot overflow before it is clamped. With BarUnit 2 and BarRatio 2.5, M
    // becomes 2, 5, 7 and 10, since 15 / 2 drops its remainder.
    M[2] = ToWidth(int64_t(M[1]) * 3 / 2);
    M[3] = ToWidth(int64_t(M[1]) * 2);
}

QString TBarCode::Encode(TBarcodeKind Kind, const QString& Code)
{
    QString data;
    return Encode(Kind, Code, data);
}

QString TBarCode::Encode(TBarcodeKind Kind, const QString& Code, QString& Data)
{
    // Repeated for each encoding because BarUnit and BarRatio are public and may have changed
    // since the last one.
    PrepareWidths(Kind);
    if (DigitsOnly(Kind) && !IsDigits(Code))
        RaiseInvalidBarcode(Code);
    // Any setting but bsNone asks for a check digit. It matters only to encoders that receive it;
    // EncodeMSI and EncodeCode93, for example, do not.
    const bool check = CheckSum != bsNone;
    switch (Kind) {
    case bkCode25interleaved: return EncodeCode25Interleaved(Code, Data);
    case bkCode25industrial: return EncodeCode25Industrial(Code, Data);
    case bkCode25matrix: return EncodeCode25Matrix(Code, Data);
    case bkCode39: return EncodeCode39(Code, check, Data);
    case bkCode39Extended: return EncodeCode39Extended(Code, check, Data);
    case bkCode128A:
    case bkCode128B:
    case bkCode128C:
    case bkCodeEAN128A:
    case bkCodeEAN128B:
    case bkCodeEAN128C: return EncodeCode128(Kind, Code, check, Data);
    case bkCode93: return EncodeCode93(Code, Data);
    case bkCode93Extended: return EncodeCode93Extended(Code, Data);
    case bkCodeMSI: return EncodeMSI(Code, Data);
    case bkCodePostNet: return EncodePostNet(Code, Data);
    case bkCodeCodabar: return EncodeCodabar(Code, Data);
    case bkCodeEAN8: return EncodeEAN8(Code, check, Data);
    case bkCodeEAN13: return EncodeEAN13(Code, check, Data);
    case bkCodeUPC_A: return EncodeUPC_A(Code, check, Data);
    case bkCodeUPC_E0:
    case bkCodeUPC_E1: return EncodeUPC_E(Kind, Code, check, Data);
    case bkCodeUPC_Supp2: return EncodeUPC_Supp2(Code, Data);
    case bkCodeUPC_Supp5: return EncodeUPC_Supp5(Code, Data);
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so compilers
    // can warn when a new kind lacks its case.
    throw Exception(QStringLiteral("Invalid barcode type"));
}

// The character's range picks the line type and its place in the range picks the width: "7" is a
// full bar of width M[2]. "4" and "9" lie between the ranges and raise.
TBarModule TBarCode::ModuleWidth(QChar Module) const
{
    const char16_t c = Module.unicode();
    if (c >= u'0' && c <= u'3')
        return {M[c - u'0'], blSpace};
    if (c >= u'5' && c <= u'8')
        return {M[c - u'5'], blBar};
    if (c >= u'A' && c <= u'D')
        return {M[c - u'A'], blShortBar};
    throw Exception(QStringLiteral("Invalid barcode"));
}

int32_t TBarCode::BarWidth(TBarcodeKind Kind, const QString& Code)
{
    int64_t width = 0;
    // Encode runs once, before the first module is measured, so M already holds this kind's
    // widths. The sum is 64-bit and is clamped only at the end.
    for (QChar c : Encode(Kind, Code))
        width += ModuleWidth(c).Width;
    return ToWidth(width);
}

QString TBarCode::AsSVG(TBarcodeKind Kind, const QString& Code, int32_t x, int32_t y, int32_t height)
{
    const QString modules = Encode(Kind, Code);
    // BarWidth encodes the code a second time, with the same kind and settings, so M still fits
    // the modules when they are drawn.
    return ModulesToSVG(modules, BarWidth(Kind, Code), height);
}

QString TBarCode::ModulesToSVG(const QString& Modules, int32_t Width, int32_t Height) const
{
    // Every number of the path is whole, so its text is the plain integer. A short bar
    // fills the lower two fifths of the height and ends at the bottom edge like the others.
    const QString height = QString::number(Height);
    // The short height is the remainder, not a second rounded fraction, so top and height add up
    // exactly: a height of 7 gives 4 and 3.
    const QString shortTop = QString::number(int64_t(Height) * 3 / 5);
    const QString shortHeight = QString::number(int64_t(Height) - int64_t(Height) * 3 / 5);
    QString path;
    int64_t x = 0;
    for (QChar c : Modules) {
        const TBarModule module = ModuleWidth(c);
        // A space draws nothing and only moves x on. With M[0] = 1 and height 50, a leading "5"
        // adds "M0 0 h1 v50 h-1 z" and a leading "A" adds "M0 30 h1 v20 h-1 z".
        if (module.LineType != blSpace) {
            const bool full = module.LineType == blBar;
            path += u'M';
            path += QString::number(x);
            path += u' ';
            path += full ? QStringLiteral("0") : shortTop;
            path += QLatin1String(" h");
            path += QString::number(module.Width);
            path += QLatin1String(" v");
            path += full ? height : shortHeight;
            path += QLatin1String(" h");
            // Widened before the sign changes, since the lowest int32_t has no positive
            // counterpart.
            path += QString::number(-int64_t(module.Width));
            path += QLatin1String(" z");
        }
        x += module.Width;
    }
    // The background is painted: bars on a transparent background vanish on a dark page.
    return QStringLiteral("<svg width=\"%1\" height=\"%2\" shape-rendering=\"crispEdges\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#%3\" stroke=\"none\"/>"
                          "<path fill=\"#%4\" stroke=\"none\" d=\"%5\"/></svg>")
        .arg(QString::number(Width), height, ColorToHexText(BackgroundColor), ColorToHexText(BarColor), path);
}
