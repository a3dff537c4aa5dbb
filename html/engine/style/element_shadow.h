#pragma once

#include "html/engine/style/current_color.h"
#include "html/engine/style/measure.h"

#include <cstdint>
#include <memory>

class TCSSTokenSequence;
class THtShadowCache;

// A box shadow or text shadow: offsets, blur, colour and opacity.
struct TElementShadow
{
    TMeasure HOffset, VOffset, Blur;
    uint32_t Color = clCurrentColor; // none written: the element's text colour
    float Opacity = 0;
    // The blurred bitmap the painter keeps; never copied by Assign.
    std::shared_ptr<THtShadowCache> ShadowCache;

    // box-shadow: the shadow's values (below); the opacity becomes 1, or 0 for "none".
    void Parse(TCSSTokenSequence& TS);
    // text-shadow: the same values; the opacity is not touched, except that "none"
    // makes it 0 as well.
    void ParseTextShadow(TCSSTokenSequence& TS);
    bool NoShadow() const;
    // True when colour, offsets, blur and opacity are equal.
    bool Same(const TElementShadow& ES) const;
    // ES's lengths as whole pixels (converted with ES's own style), colour and opacity.
    void Assign(const TElementShadow& ES);
    // Makes the lengths belong to Style.
    void BindTo(TElementStyle* Style);

private:
    // One declaration replaces the whole shadow: horizontal offset, vertical offset and
    // blur in this order, each 0 when left out, and a colour before or after them
    // (clCurrentColor when left out), up to the first comma. A fourth length (the
    // spread) is passed over. False for "none", and for an inset shadow, which is not
    // painted: both leave no shadow.
    bool ParseValues(TCSSTokenSequence& TS);
};
