#include "html/engine/forms/fieldset_element.h"

#include "html/markup/css/colors.h"

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

} // namespace

THtmlNodeClass TFieldSetElement::NodeClass()
{
    return NodeClassOf<TFieldSetElement>("TFieldSetElement");
}

void TFieldSetElement::ForgetRemovedLegend()
{
    // Compared by address only: a legend taken out of the tree may be freed.
    for (int32_t i = 0; i < Count(); ++i)
        if (Element(i) == Legend)
            return;
    Legend = nullptr;
}

void TFieldSetElement::CalcInnerElements()
{
    ForgetRemovedLegend();
    if (!fLegendSought) {
        fLegendSought = true;
        for (int32_t i = 0; i < Count() && !Legend; ++i)
            if (Element(i)->Tag() == u"legend")
                Legend = Element(i);
    }
    if (Legend && Legend->Style() && fStyle) {
        // Lifted onto the top border: half its font above the border's middle.
        Legend->Container = this;
        TElementStyle& s = *Legend->Style();
        s.NeedLengths().Left.SetMeasurePixels(25);
        s.NeedLengths().Top.SetMeasurePixels(-(Px(fStyle->Padding()[0]) + Px(s.FontSize) / 2 + 3));
    }
    TElement::CalcInnerElements();
}

void TFieldSetElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    ForgetRemovedLegend();
    if (Legend && Legend->Style()) {
        // The legend hides the border line behind it in the colour around it.
        for (const TElement* e = this; e; e = e->Parent()) {
            const TElementStyle* s = e->Style();
            if (s && s->fBackground && s->fBackground->Color != clNone) {
                Legend->Style()->GetBackground()->Color = s->fBackground->Color;
                break;
            }
        }
        Legend->Draw(Canvas, Flow, ZIndex);
    }
    TElement::DrawInnerElements(Canvas, Flow, ZIndex);
}
