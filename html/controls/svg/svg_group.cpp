// The g shape: its scale and matrix put on the graphics around its children, and its
// hit test by its children.
#include "html/controls/svg/svg_shapes.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/on_exit.h"

#include <cmath>

namespace {

float Number(const TMeasure& M)
{
    return std::isfinite(M.fValue) ? M.fValue : 0;
}

} // namespace

void TSVGGElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const TTransform* T = fStyle ? fStyle->Transform() : nullptr;
    TSurface* surface = T && ZIndex == fStyle->ZIndex ? PaintSurface(*this) : nullptr;
    if (!surface) {
        TSVGBaseElement::DrawInnerElements(Canvas, Flow, ZIndex);
        return;
    }
    // The translation is the engine's generic transform step, done around this call.
    // Scale and matrix work in user space, about the svg's content origin; afterwards
    // the transform is given back as it was, whatever the values were.
    TGPGraphics& G = *surface->G;
    const TGPMatrix saved = G.GetTransform();
    const TOnExit restore([&G, &saved] { G.SetTransform(saved); });
    const float ox = float(SurfaceLeft()), oy = float(SurfaceTop());
    G.TranslateTransform(ox, oy);
    const std::vector<TMeasure>& scale = T->Scale.Values;
    if (T->Scale.TransformType == ttScale && !scale.empty())
        G.ScaleTransform(Number(scale[0]), Number(scale.size() > 1 ? scale[1] : scale[0]));
    const std::vector<TMeasure>& m = T->Matrix.Values;
    if (T->Matrix.TransformType == ttMatrix && m.size() >= 6)
        G.MultiplyTransform(TGPMatrix(Number(m[0]), Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]),
                                      Number(m[5])));
    G.TranslateTransform(-ox, -oy);
    TSVGBaseElement::DrawInnerElements(Canvas, Flow, ZIndex);
}

bool TSVGGElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Element(i)->HitTest(X, Y, false))
            return true;
    return false;
}
