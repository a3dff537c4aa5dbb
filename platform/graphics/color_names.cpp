/*
 * Turns colour names and number texts into TColor values. A constant table pairs names with
 * values; IdentToColor searches it from the top, and StringToColor tries that search first and
 * falls back to reading the text as a number. No state is kept between calls.
 */
#include "platform/graphics/color_names.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

namespace {

struct TColorName
{
    const char* Name;
    TColor Color;
};

// Plain colours hold red in the lowest byte and blue in the third, the reverse of TGPColor: clRed
// is 0x0000FF and clBlue 0xFF0000. Two names may share a value, as clGray and clDkGray do, so a
// value does not lead back to one name.
const TColorName ColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
};

} // namespace

// Without a match the result is false and Color keeps what the caller had in it.
bool IdentToColor(const QString& Ident, TColor& Color)
{
    for (const TColorName& entry : ColorNames)
        if (SameText(Ident, QString::fromLatin1(entry.Name))) {
            Color = entry.Color;
            return true;
        }
    return false;
}

TColor StringToColor(const QString& S)
{
    TColor color = 0;
    if (IdentToColor(S, color))
        return color;
    // Reached when no table name matches, which includes an empty text.
    return TColor(StrToInt(S));
}
