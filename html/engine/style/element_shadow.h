#pragma once

#include "html/engine/style/measure.h"

#include <cstdint>
#include <memory>

class TCSSTokenSequence;
class THtShadowCache;

// A box shadow or text shadow: offsets, blur, colour and opacity.
struct TElementShadow
{
    TMeasure HOffset, VOffset, Blur;
    uint32_t Color = 0;
    float Opacity = 0;
    // The blurred bitmap the painter keeps; never copied by Assign.
    std::shared_ptr<THtShadowCache> ShadowCache;

    // box-shadow: horizontal and vertical offset, blur, colour; opacity becomes 1.
    void Parse(TCSSTokenSequence& TS);
    // text-shadow: like box-shadow, but the colour may also come first; the opacity
    // is not touched.
    void ParseTextShadow(TCSSTokenSequence& TS);
    bool NoShadow() const;
    // True when ES has no colour, or colour, offsets, blur and opacity are equal.
    bool Same(const TElementShadow& ES) const;
    // ES's lengths as whole pixels (converted with ES's own style), colour and opacity.
    void Assign(const TElementShadow& ES);
    // Makes the lengths belong to Style.
    void BindTo(TElementStyle* Style);

private:
    void ParseValues(TCSSTokenSequence& TS);
};
