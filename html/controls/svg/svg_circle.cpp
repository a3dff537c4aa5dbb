// The circle shape laid out as a block and painted.
#include "html/controls/svg/svg_paint_colors.h"
#include "html/controls/svg/svg_shapes.h"
#include "html/controls/svg/svg_style.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pen.h"

TSVGCircleElement::TSVGCircleElement() = default;
TSVGCircleElement::~TSVGCircleElement() = default;

void TSVGCircleElement::CalcBlock(TFlow* Flow)
{
    TSVGBaseElement::CalcBlock(Flow);
    if (!fStyle)
        return;
    const int32_t r = fStyle->Width.MeasureToPixels();
    const int32_t L = fStyle->Left().MeasureToPixels(), T = fStyle->Top().MeasureToPixels();
    CalcWidth = r;
    CalcHeight = r;
    OuterRect = Rect(L, T, L + r, T + r);
    CalcRects();
}

void TSVGCircleElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const TShapePaint paint = BeginShapeDraw(Canvas, Flow, ZIndex);
    if (!paint.Style)
        return;
    const TSVGElementStyle* S = paint.Style;
    TSurface* surface = paint.Surface;
    // Centre and radius scale with the svg's view box, as rects and paths do: under
    // unequal ratios the circle becomes an ellipse.
    const double vx = VXRatio(), vy = VYRatio();
    const double r = S->Width.MeasureToPixels();
    const float rx = float(r * vx), ry = float(r * vy);
    const float cx = float(SurfaceLeft() + S->Left().MeasureToPixels() * vx);
    const float cy = float(SurfaceTop() + S->Top().MeasureToPixels() * vy);
    if (!surface->InView(MakeSRectLTRB(cx - rx, cy - ry, cx + rx, cy + ry)))
        return;
    // The element's opacity is not used: only the fill's and the stroke's.
    const TGPRectF box{cx - rx, cy - ry, 2 * rx, 2 * ry};
    uint32_t color = 0;
    if (SVGShapeColor(S->Fill, S->FillOpacity, color)) {
        if (!B)
            B = std::make_unique<TGPSolidBrush>(color);
        B->SetColor(color);
        surface->G->FillEllipse(*B, box);
    }
    if (SVGShapeColor(S->Stroke, S->StrokeOpacity, color)) {
        if (!P)
            P = std::make_unique<TGPPen>(color);
        P->SetColor(color);
        P->SetWidth(SVGStrokeWidth(*S));
        surface->G->DrawEllipse(*P, box);
    }
}
