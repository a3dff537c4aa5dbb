#pragma once

#include "html/engine/dom/element.h"

// A "label": a click released on it clicks its target as well, the element named by its
// "for" attribute or else the first input inside it.
class THtLabelElement : public TElement
{
public:
    static THtmlNodeClass NodeClass();

    void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex) override;

    // The element a click on the label reaches; null when there is none.
    TElement* Target() const;
};
