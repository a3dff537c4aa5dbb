#include "html/engine/style/element_shadow.h"

#include "html/markup/css/css_value.h"

namespace {

bool IsColorToken(const TCSSToken& t)
{
    return t.CType == ctIdent || t.CType == ctHash || t.CType == ctFunction;
}

} // namespace

// Two offsets, blur and colour, in this order, as far as there are tokens.
void TElementShadow::ParseValues(TCSSTokenSequence& TS)
{
    HOffset.Decode(TS);
    if (!TS.Next())
        return;
    VOffset.Decode(TS);
    if (!TS.Next())
        return;
    Blur.Decode(TS);
    if (TS.Next())
        TS.ReadColor(Color);
}

void TElementShadow::Parse(TCSSTokenSequence& TS)
{
    if (TS.T)
        ParseValues(TS);
    Opacity = 1;
}

void TElementShadow::ParseTextShadow(TCSSTokenSequence& TS)
{
    if (!TS.T)
        return;
    if (IsColorToken(*TS.T)) {
        TS.ReadColor(Color);
        if (!TS.Next())
            return;
    }
    ParseValues(TS);
}

bool TElementShadow::NoShadow() const
{
    return HOffset.fValue == 0 && VOffset.fValue == 0 && Blur.fValue == 0 && Opacity == 0;
}

bool TElementShadow::Same(const TElementShadow& ES) const
{
    if (ES.Color == 0)
        return true;
    return Color == ES.Color && HOffset.fValue == ES.HOffset.fValue
           && VOffset.fValue == ES.VOffset.fValue && Blur.fValue == ES.Blur.fValue
           && Opacity == ES.Opacity;
}

void TElementShadow::Assign(const TElementShadow& ES)
{
    HOffset.SetMeasurePixels(ES.HOffset.MeasureToPixels());
    VOffset.SetMeasurePixels(ES.VOffset.MeasureToPixels());
    Blur.SetMeasurePixels(ES.Blur.MeasureToPixels());
    Color = ES.Color;
    Opacity = ES.Opacity;
}

void TElementShadow::BindTo(TElementStyle* Style)
{
    HOffset.Style = Style;
    VOffset.Style = Style;
    Blur.Style = Style;
}
