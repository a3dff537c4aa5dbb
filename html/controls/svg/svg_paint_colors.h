#pragma once

#include <cstdint>

class TSVGElementStyle;

// The colours and pen width a shape paints with. Colours keep their red, green and
// blue; the alpha is the colour's own alpha times A / 255, where A is 255 times the
// fill's (stroke's) opacity times the element's opacity, rounded halves to even.

// The brush colour; false when no fill is painted: an unset fill (0), fill none, or a
// fill opacity of 0.
bool SVGFillColor(const TSVGElementStyle& S, uint32_t& Color);
// The pen colour; false when no outline is drawn: stroke none, or a stroke opacity of
// 0. An unset stroke is black.
bool SVGStrokeColor(const TSVGElementStyle& S, uint32_t& Color);
// The pen width in pixels: the stroke width's, or 1 when it is unset (or negative).
// The svg element's ratios do not apply to it.
float SVGStrokeWidth(const TSVGElementStyle& S);

// The colour of a rect's or circle's fill or stroke painted at Opacity: red, green and
// blue kept, alpha Round(255 x Opacity) x the colour's own alpha / 255, an unset colour
// (0) counting as opaque black. False when nothing of that kind is painted: the colour
// is none, or the opacity is 0.
bool SVGShapeColor(uint32_t Color, float Opacity, uint32_t& Out);
