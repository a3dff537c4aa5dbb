#include "html/engine/style/gradient.h"

#include "html/markup/css/css_value.h"
#include "platform/runtime/text_compare.h"

namespace {

// An angle such as "45deg" or "0.5turn"; the number tokens carry no angle unit of
// their own, so the unit is read from the token's text.
bool IsAngle(const TCSSToken& t)
{
    if (t.CType != ctDimension)
        return false;
    for (QStringView unit : {u"deg", u"grad", u"rad", u"turn"}) {
        if (t.Name.size() > unit.size()
            && SameText(QStringView(t.Name).right(unit.size()), unit))
            return true;
    }
    return false;
}

} // namespace

// The first argument is taken as the direction only when it is one (a side keyword or
// an angle); otherwise it is the first colour stop.
void TGradient::Decode(TCSSTokenSequence& TS, TElementStyle* Style)
{
    if (!TS.Next(2))
        return;
    if (TS.T->CType == ctIdent && KeywordToEnum("gs", TS.T->Name, GradientStartInfo, Start)) {
        TS.Next();
    } else if (IsAngle(*TS.T)) {
        TS.Next();
    }
    for (; TS.T && TS.T->CType != ctClosePar; TS.Next()) {
        switch (TS.T->CType) {
        case ctIdent:
        case ctHash:
        case ctFunction: {
            TGradientStop stop;
            if (!TS.ReadColor(stop.Color))
                return;
            stop.Pos.Style = Style;
            stop.Pos.SetMeasureUnit(muPercent);
            stop.Pos.SetMeasureValue(Colors.empty() ? 0 : 100);
            Colors.push_back(stop);
            break;
        }
        case ctPercentage:
        case ctDimension:
            if (!Colors.empty())
                Colors.back().Pos.Decode(TS);
            break;
        default:
            break;
        }
    }
}

bool operator==(const TGradientStop& a, const TGradientStop& b)
{
    return a.Color == b.Color && a.Pos.fValue == b.Pos.fValue && a.Pos.fMUnit == b.Pos.fMUnit;
}

bool operator==(const TGradient& a, const TGradient& b)
{
    return a.Start == b.Start && a.Colors == b.Colors;
}
