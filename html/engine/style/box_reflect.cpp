/*
 * Reads a box-reflect value, a side keyword followed by an offset and a linear-gradient mask in
 * either order, and copies such a record between styles.
 */
#include "html/engine/style/box_reflect.h"

#include "html/markup/css/css_value.h"
#include "platform/runtime/text_compare.h"

void TBoxReflect::Decode(TCSSTokenSequence& TS, TElementStyle* Style)
{
    if (!TS.T || !KeywordToEnum("br", TS.T->Name, CSSBoxReflectInfo, Position))
        return;
    Offset.Style = Style;
    Gradient.Colors.clear();
    while (TS.Next()) {
        const TCSSToken& t = *TS.T;
        if (t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension)
            Offset.Decode(TS);
        else if (t.CType == ctFunction && SameText(t.Name, u"linear-gradient"))
            Gradient.Decode(TS, Style);
        if (!TS.T)
            return;
    }
}

void TBoxReflect::Assign(const TBoxReflect& R)
{
    Position = R.Position;
    Offset.AssignValue(R.Offset);
    // The copied stops may still point to R's style; they have to convert with the style that owns
    // this record's Offset.
    TElementStyle* style = Offset.Style;
    Gradient = R.Gradient;
    for (TGradientStop& stop : Gradient.Colors)
        stop.Pos.Style = style;
}
