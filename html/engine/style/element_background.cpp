#include "html/engine/style/element_background.h"

#include "html/markup/css/css_value.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

uint32_t ColorWithOpacity(uint32_t Color, float Opacity)
{
    if (Opacity == 1)
        return Color;
    const double alpha = double(Color >> 24) * std::clamp(double(Opacity), 0.0, 1.0);
    return uint32_t(RoundHalfEven(alpha)) << 24 | (Color & 0x00FFFFFF);
}

namespace {

// From a function token to its closing ")" (nested parentheses included).
void SkipFunction(TCSSTokenSequence& TS)
{
    int depth = 0;
    while (TS.Next()) {
        if (TS.T->CType == ctOpenPar)
            ++depth;
        else if (TS.T->CType == ctClosePar && --depth <= 0)
            return;
    }
}

} // namespace

// A colour is taken only when one was read: a word that is no colour (a position such
// as "left") reads as 0 and leaves the colour as it was.
void TElementBackground::Parse(TCSSTokenSequence& TS)
{
    if (!TS.T || TS.T->Name.startsWith(u'-'))
        return;
    Gradient.Colors.clear();
    auto readColor = [&] {
        uint32_t c = 0;
        if (TS.ReadColor(c) && c != 0)
            Color = c;
    };
    for (; TS.T; TS.Next()) {
        const TCSSToken& t = *TS.T;
        switch (t.CType) {
        case ctIdent:
            if (KeywordToEnum("br", t.Name, BackgroundRepeatInfo, BgRepeat)
                || KeywordToEnum("bo", t.Name, BackgroundOriginInfo, Origin)
                || KeywordToEnum("ba", t.Name, BackgroundAttachmentInfo, Attachment)
                || t.Name == u"center")
                break;
            readColor();
            break;
        case ctHash:
            readColor();
            break;
        case ctURI:
            Image = t.Name;
            break;
        case ctFunction:
            if (SameText(t.Name, u"linear-gradient")) {
                Gradient.Decode(TS, Style);
            } else if (SameText(t.Name, u"blur")) {
                if (TS.Next(2)
                    && (TS.T->CType == ctNumber || TS.T->CType == ctDimension
                        || TS.T->CType == ctPercentage))
                    Blur = TS.T->AsFloat;
                if (TS.T && TS.T->CType != ctClosePar)
                    SkipFunction(TS);
            } else if (t.Name.startsWith(u"rgb", Qt::CaseInsensitive)
                       || t.Name.startsWith(u"hsl", Qt::CaseInsensitive)) {
                readColor();
            } else {
                SkipFunction(TS);
            }
            if (!TS.T)
                return;
            break;
        default:
            break;
        }
    }
}

void TElementBackground::Assign(const TElementBackground& B)
{
    Color = B.Color;
    Image = B.Image;
    Gradient = B.Gradient;
    for (TGradientStop& stop : Gradient.Colors)
        stop.Pos.Style = Style;
    BgRepeat = B.BgRepeat;
    Origin = B.Origin;
    Attachment = B.Attachment;
    BackgroundSize = B.BackgroundSize;
    SizeX.AssignValue(B.SizeX);
    SizeY.AssignValue(B.SizeY);
    PositionX.AssignValue(B.PositionX);
    PositionY.AssignValue(B.PositionY);
    Blur = B.Blur;
}

bool TElementBackground::Present() const
{
    return (Color != clNone && (Color >> 24) != 0) || !Gradient.Colors.empty() || !Image.isEmpty();
}

TGPSolidBrush* TElementBackground::CreateColorBrush(float Opacity, TSurface* Surface) const
{
    return Surface ? Surface->GetBrush(ColorWithOpacity(Color, Opacity)) : nullptr;
}
