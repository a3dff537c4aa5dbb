#pragma once

#include "html/engine/style/current_color.h"
#include "html/engine/style/measure.h"
#include "html/engine/style/shared_record.h"
#include "html/engine/style/style_enums.h"

#include <array>
#include <cstdint>

// One side of a border.
struct THtBorderStyle
{
    TLineStyle LineStyle = lsNone;
    uint32_t Color = clCurrentColor;
    TMeasure Width;
    TMeasure Radius;

    // The width in whole pixels: 0 for no line or an auto width.
    int32_t W() const { return LineStyle == lsNone || Width.GetMeasureAuto() ? 0 : Width.MeasureToPixels(); }
    // Line style, colour and width; the radius stays.
    void Assign(const THtBorderStyle& B);
};

using PHtBorderStyle = THtBorderStyle*;

// The four sides: 0 top, 1 right, 2 bottom, 3 left.
class THtBorder
{
public:
    std::array<THtBorderStyle, 4> B;
    TRecordCount Holders; // the styles that share the border

    // All four sides, radii included; the lengths keep their own style.
    void Assign(const THtBorder& A);
    void BindTo(TElementStyle* Style);
    // Whether the lengths belong to no style: a border that styles share converts as on
    // a root at zoom 1, which is right only for lengths in pixels (see
    // TElementStyle::ShareBorder).
    bool Detached() const { return !B[0].Width.Style; }
    // Whether every length is in pixels or auto: it converts the same in every style of
    // zoom 1.
    bool InPixels() const;
    // Line styles, colours, widths and radii as written.
    bool SameValues(const THtBorder& A) const;
};
