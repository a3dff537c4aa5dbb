// The rect shape painted and hit-tested.
#include "html/controls/svg/svg_paint_colors.h"
#include "html/controls/svg/svg_shapes.h"
#include "html/controls/svg/svg_style.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/path.h"
#include "platform/graphics/pen.h"

#include <algorithm>
#include <cmath>

namespace {

bool NearOne(float v)
{
    return std::fabs(v - 1) < 1e-5f;
}

// The fill and stroke colours of a rect; false for a kind that paints nothing. An
// element opacity other than 1 replaces the fill's and stroke's own opacities, and then
// an unset fill paints nothing.
void RectColors(const TSVGElementStyle& S, bool& Filled, uint32_t& Fill, bool& Stroked, uint32_t& Stroke)
{
    const float opacity = S.Opacity();
    if (NearOne(opacity)) {
        Filled = SVGShapeColor(S.Fill, S.FillOpacity, Fill);
        Stroked = SVGShapeColor(S.Stroke, S.StrokeOpacity, Stroke);
        return;
    }
    Filled = S.Fill != 0 && SVGShapeColor(S.Fill, opacity, Fill);
    Stroked = SVGShapeColor(S.Stroke, opacity, Stroke);
}

// Adds Area with corners of RadiusX across and RadiusY down, each at most half the
// rect's width and height.
void AddCorneredRect(TGPGraphicsPath& Path, const TGPRectF& Area, float RadiusX, float RadiusY)
{
    const float limit = std::min(Area.Width / 2, Area.Height / 2);
    TCornerRadii horizontal, vertical;
    horizontal.fill(std::max(0.0f, std::min(RadiusX, limit)));
    vertical.fill(std::max(0.0f, std::min(RadiusY, limit)));
    AddRoundedRect(Path, Area, horizontal, vertical);
}

} // namespace

void TSVGRectElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const TShapePaint paint = BeginShapeDraw(Canvas, Flow, ZIndex);
    if (!paint.Style)
        return;
    const TSVGElementStyle* S = paint.Style;
    TSurface* surface = paint.Surface;

    bool filled = false, stroked = false;
    uint32_t fill = 0, stroke = 0;
    RectColors(*S, filled, fill, stroked, stroke);
    const int32_t x = XX(SurfaceLeft() + S->Left().MeasureToPixels());
    const int32_t y = YY(SurfaceTop() + S->Top().MeasureToPixels());
    const int32_t w = WW(S->Width.MeasureToPixels()), h = HH(S->Height.MeasureToPixels());
    TGPGraphics& G = *surface->G;
    TGPPen pen(stroke, SVGStrokeWidth(*S));
    const TGPRectF R{float(x), float(y), float(w), float(h)};
    if (rx == 0 && ry == 0) {
        // The fill covers exactly the pixels x .. x + w - 1; the outline runs on the edges.
        if (filled)
            G.FillRectangle(TGPSolidBrush(fill), PixelRectF(Bounds(x, y, w, h)));
        if (stroked)
            G.DrawRectangle(pen, R);
        return;
    }
    // The radius is rx in user units, scaled like the rect; ry only tells that the
    // corners are rounded.
    const float radiusX = float(rx * VXRatio()), radiusY = float(rx * VYRatio());
    if (filled && w > 0 && h > 0) {
        TGPGraphicsPath path(FillModeWinding);
        AddCorneredRect(path, PixelRectF(Bounds(x, y, w, h)), radiusX, radiusY);
        G.FillPath(TGPSolidBrush(fill), path);
    }
    if (!stroked)
        return;
    if (std::fabs(radiusX - radiusY) < 1e-4f) {
        surface->DrawSimpleRoundRect(R, radiusX, pen);
        return;
    }
    // Unequal ratios make the corners elliptical.
    TGPGraphicsPath outline(FillModeWinding);
    AddCorneredRect(outline, R, radiusX, radiusY);
    G.DrawPath(pen, outline);
}

bool TSVGRectElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    if (!fStyle || fStyle->Display() == dsNone)
        return false;
    const int32_t left = RealLeft(), top = RealTop();
    const int64_t x = left + int64_t(SVGRound((double(X) - left) / VXRatio()));
    const int64_t y = top + int64_t(SVGRound((double(Y) - top) / VYRatio()));
    const int64_t l = left + int64_t(fStyle->Left().MeasureToPixels());
    const int64_t t = top + int64_t(fStyle->Top().MeasureToPixels());
    return x >= l && x < l + fStyle->Width.MeasureToPixels() && y >= t && y < t + fStyle->Height.MeasureToPixels();
}
