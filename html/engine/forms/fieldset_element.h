#pragma once

#include "html/engine/dom/element.h"

// A "fieldset": its first "legend" child sits on its top border, 25 pixels from the
// left, over the border line in the background colour of the nearest ancestor that has
// one. (The default sheet makes the field set relative and the legend an absolute
// inline-block.)
class TFieldSetElement : public TElement
{
public:
    static THtmlNodeClass NodeClass();

    void CalcInnerElements() override;
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    TElement* Legend = nullptr; // found by the first layout

private:
    // A legend that is no longer a child is forgotten (and not sought again).
    void ForgetRemovedLegend();

    bool fLegendSought = false;
};
