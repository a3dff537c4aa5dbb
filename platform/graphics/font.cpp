/*
 * Builds the Qt font used for drawing and derives font sizes from the current text measurer.
 * TGPFontFamily asks the measurer on every call, while TGPFont checks and rounds its size once, in
 * the constructor, and keeps its height after first computing it.
 */
#include "platform/graphics/font.h"

#include "platform/graphics/text_measurer.h"

#include <cmath>

uint16_t TGPFontFamily::GetEmHeight(int32_t style) const
{
    return uint16_t(TextMeasurer()->FamilyMetrics(fName, style).EmHeight);
}

uint16_t TGPFontFamily::GetCellAscent(int32_t style) const
{
    return uint16_t(TextMeasurer()->FamilyMetrics(fName, style).CellAscent);
}

uint16_t TGPFontFamily::GetCellDescent(int32_t style) const
{
    return uint16_t(TextMeasurer()->FamilyMetrics(fName, style).CellDescent);
}

uint16_t TGPFontFamily::GetLineSpacing(int32_t style) const
{
    return uint16_t(TextMeasurer()->FamilyMetrics(fName, style).LineSpacing);
}

QFont QtFontFor(const QString& family, int32_t pixelSize, int32_t style)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold((style & FontStyleBold) != 0);
    font.setItalic((style & FontStyleItalic) != 0);
    font.setUnderline((style & FontStyleUnderline) != 0);
    font.setStrikeOut((style & FontStyleStrikeout) != 0);
    // Unhinted outlines keep advances fractional and independent of the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TGPFont::TGPFont(const QString& familyName, float emSize, int32_t style)
    : fFamily(familyName), fSize(emSize), fStyle(style & 0x0F)
{
    // The finite check must precede lround, whose result is unspecified for NaN or infinity. A
    // size of 0.5 rounds to 1 and passes; 0.4 rounds to 0 and fails.
    if (familyName.trimmed().isEmpty() || !std::isfinite(emSize) || std::lround(emSize) < 1 ||
        emSize > 32767) {
        fStatus = TGPStatus::InvalidParameter;
        return;
    }
    fSize = float(std::lround(emSize));
    fFont = QtFontFor(familyName, int32_t(fSize), fStyle);
}

float TGPFont::GetHeight() const
{
    if (fHeight < 0) {
        TFamilyMetrics m = TextMeasurer()->FamilyMetrics(fFamily, fStyle);
        // Size 20, line spacing 2400 and em height 2000 give 24 pixels. Without an em height the
        // size itself serves, avoiding a division by zero.
        fHeight = m.EmHeight > 0 ? fSize * float(m.LineSpacing) / float(m.EmHeight) : fSize;
    }
    return fHeight;
}
