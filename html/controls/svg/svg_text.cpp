// The text shape: its first run placed by the anchor and the baseline, turned by a
// rotation, and hit-tested by where it was placed.
#include "html/controls/svg/svg_shapes.h"
#include "html/engine/paint/box_decorations.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/html_font.h"
#include "html/markup/graphics/rect_helpers.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/on_exit.h"

#include <algorithm>
#include <cmath>

namespace {

// The run the anchor places: the first child, or the first child of a tspan there.
TTextElement* FirstRun(const TElement& E)
{
    TElement* first = E.ChildAt(0);
    if (first && first->Tag() == u"tspan" && first->Count() > 0)
        first = first->ChildAt(0);
    return dynamic_cast<TTextElement*>(first);
}

// The bounds of R under M.
TRect MappedBounds(const TRect& R, const TGPMatrix& M)
{
    float l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const TGPPointF& p : {TGPPointF{float(R.Left), float(R.Top)}, TGPPointF{float(R.Right), float(R.Top)},
                               TGPPointF{float(R.Left), float(R.Bottom)}, TGPPointF{float(R.Right), float(R.Bottom)}}) {
        const TGPPointF q = M.TransformPoint(p);
        l = first ? q.X : std::min(l, q.X);
        t = first ? q.Y : std::min(t, q.Y);
        r = first ? q.X : std::max(r, q.X);
        b = first ? q.Y : std::max(b, q.Y);
        first = false;
    }
    // Turned by right angles, the corners stay whole numbers but for rounding noise.
    constexpr float noise = 1e-3f;
    return Rect(SVGRound(std::floor(l + noise)), SVGRound(std::floor(t + noise)), SVGRound(std::ceil(r - noise)),
                SVGRound(std::ceil(b - noise)));
}

bool NearOne(double v)
{
    return std::fabs(v - 1) < 1e-12;
}

} // namespace

void TSVGTextElement::RefreshFont()
{
    TSurface* surface = PaintSurface(*this);
    if (!fStyle || !surface || !surface->FontCache)
        return;
    // The style's font size already includes its zoom.
    const int32_t height = PixelsOf(fStyle->FontSize.FPixels());
    if (!Font || Font->Family != fStyle->FontName || SVGRound(Font->Height) != height ||
        Font->Style != fStyle->TextStyle)
        Font = surface->FontCache->GetFont(fStyle->FontName, height, fStyle->TextStyle);
    if (Font)
        Font->SetColor(fStyle->TextColor(), fStyle->Opacity());
}

void TSVGTextElement::Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    // A shape is never split between pages: whatever the pass, it is done with.
    Flags.set(efCompletelyDrawn);
    if (!fStyle || ZIndex != fStyle->ZIndex || fStyle->Display() == dsNone)
        return;
    Flags.set(efDrawed);
    RefreshFont();
    TSurface* surface = PaintSurface(*this);
    if (!surface)
        return;
    const int32_t L = fStyle->Left().MeasureToPixels(), T = fStyle->Top().MeasureToPixels();
    const int32_t sl = SurfaceLeft(), st = SurfaceTop();
    // The anchor point scales with the view box like a rect's corner.
    const int32_t ox = XX(sl + L), oy = YY(st + T);
    int32_t x = ox, y = oy;

    // A view box scales the glyphs about (x, y), and a rotation turns them about it: the
    // run is then drawn at the origin of the moved graphics.
    const double vx = VXRatio(), vy = VYRatio();
    const bool scaled = !NearOne(vx) || !NearOne(vy);
    const TTransform* transform = fStyle->Transform();
    const bool rotated = transform && transform->TranslateType == ttRotate;
    const float angle = rotated ? transform->TR.fValue : 0;
    const bool moved = scaled || rotated;
    TGPGraphics& G = *surface->G;
    const TGPMatrix saved = G.GetTransform();
    const TSRect savedClip = surface->ClipRect;
    const TOnExit restore([surface, &saved, &savedClip, moved] {
        if (moved) {
            surface->G->SetTransform(saved);
            surface->ClipRect = savedClip;
        }
    });
    TGPMatrix local; // from the run's frame to the frame of the svg's content box
    if (moved) {
        // The visibility test knows no scale or rotation: the moved run is always drawn,
        // and the graphics' own clip keeps it in the picture.
        surface->ClipRect = TSRect{0, 0, -1, 0};
        G.TranslateTransform(float(x), float(y));
        local.Translate(float(x - sl), float(y - st));
        if (scaled) {
            G.ScaleTransform(float(vx), float(vy));
            local.Scale(float(vx), float(vy));
        }
        if (rotated) {
            G.RotateTransform(angle);
            local.Rotate(angle);
        }
        x = y = 0;
    }

    TTextElement* run = FirstRun(*this);
    const bool placed = run && run->Font && !run->SelfRects.empty();
    if (placed) {
        TRect& R = run->SelfRects[0];
        if (Anchor == taEnd)
            x -= R.Width();
        else if (Anchor == taMiddle)
            x -= R.Width() / 2;
        if (TElementStyle* rs = run->XStyle())
            rs->VAlign = vaTop;
        y -= SVGRound(run->Font->Ascent); // y names the baseline
        MoveRectTo(R, x - sl, y - st);
        DR = R;
    }
    DrawInnerElements(Canvas, Flow, ZIndex);
    if (placed && moved)
        DR = MappedBounds(Rect(x, y, x + DR.Width(), y + DR.Height()), local);
}

bool TSVGTextElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    const int64_t x = int64_t(X) - RealLeft(), y = int64_t(Y) - RealTop();
    return x >= DR.Left && x < DR.Right && y >= DR.Top && y < DR.Bottom;
}
