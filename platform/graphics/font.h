#pragma once

#include "platform/graphics/gp_types.h"

#include <QFont>
#include <QString>

// The Qt font of a family, a pixel size and style bits, as the layer draws it.
QFont QtFontFor(const QString& family, int32_t pixelSize, int32_t style);

// A font family by name; fontconfig maps the name to an installed face (Arial, Times
// New Roman and Courier New to their metric-compatible Liberation faces). Metrics are
// in design units of the family's em square, read through the current text measurer.
class TGPFontFamily
{
public:
    explicit TGPFontFamily(QString name) : fName(std::move(name)) {}

    QString GetFamilyName() const { return fName; }
    uint16_t GetEmHeight(int32_t style) const;
    uint16_t GetCellAscent(int32_t style) const;
    uint16_t GetCellDescent(int32_t style) const;
    uint16_t GetLineSpacing(int32_t style) const;

private:
    QString fName;
};

// A font of a family, an em size in pixels and style bits (TGPFontStyleBits). Pixel
// sizes are whole: a fractional size is rounded. A size that rounds below 1 or a
// missing family name leaves the font with status TGPStatus::InvalidParameter.
class TGPFont
{
public:
    TGPFont(const QString& familyName, float emSize, int32_t style = FontStyleRegular);

    TGPStatus GetLastStatus() const { return fStatus; }
    float GetSize() const { return fSize; }
    int32_t GetStyle() const { return fStyle; }
    QString GetFamilyName() const { return fFamily; }
    TGPFontFamily GetFamily() const { return TGPFontFamily(fFamily); }
    // The line spacing in pixels: size x line spacing / em height of the family.
    float GetHeight() const;

    const QFont& QtFont() const { return fFont; }

private:
    QString fFamily;
    float fSize;
    int32_t fStyle;
    TGPStatus fStatus = TGPStatus::Ok;
    QFont fFont;
    mutable float fHeight = -1;
};
