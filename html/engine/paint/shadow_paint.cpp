// Box shadows (blurred bitmaps cached per shadow) and the content-box blur.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/bitmap_effects.h"
#include "html/markup/graphics/gauss_blur.h"
#include "html/markup/graphics/rect_helpers.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

TGPRectF EdgeRectF(const TRect& R)
{
    return {float(R.Left), float(R.Top), float(R.Width()), float(R.Height())};
}

} // namespace

void TElement::DrawShadow(TCanvas* Canvas)
{
    TSurface* S = PaintSurface(*this);
    if (!S || !Canvas || !fStyle || fStyle->NoShadow() || fStyle->Opacity() == 0 || S->Paged())
        return; // shadows are not printed
    TElementShadow& shadow = *fStyle->BoxShadow();
    TElementShadow current; // the values in whole pixels, the colour as painted
    current.Assign(shadow);
    current.Color = fStyle->UsedColor(shadow.Color);
    const int32_t dx = current.HOffset.MeasureToPixels();
    const int32_t dy = current.VOffset.MeasureToPixels();
    const int32_t g = std::max(0, current.Blur.MeasureToPixels());
    const float scale = S->ScaleFactor();

    const TRect P = PaintingRect();
    // The shadow is made for all of the view it reaches, not for the part being painted:
    // blurred on a part, its pixels there would differ from those of the whole.
    TRect D = P;
    D.Offset(dx, dy);
    InflateRectBy(D, 2 * g, 2 * g);
    if (D.IsEmpty())
        return;
    const int32_t B = S->Scale(float(g));
    // The bitmap holds no more than can be seen, with room for the blur around it.
    TRect visible = VisibleDeviceRect(*S);
    InflateRectBy(visible, 2 * B, 2 * B);
    TRect Dd;
    if (!IntersectRect(Dd, DeviceRect(*S, D), visible))
        return;
    const TRect Pd = DeviceRect(*S, P);
    TRect box = P; // the shadow's box in the bitmap
    box.Offset(dx, dy);
    box = DeviceRect(*S, box);
    box.Offset(-Dd.Left, -Dd.Top);
    TRect cut = Pd; // the element's own box in the bitmap
    cut.Offset(-Dd.Left, -Dd.Top);

    if (!shadow.ShadowCache)
        shadow.ShadowCache = std::make_shared<THtShadowCache>();
    THtShadowCache& cache = *shadow.ShadowCache;
    TRect docRect = Dd;
    docRect.Offset(S->Scale(float(RealLeft() - SurfaceLeft())), S->Scale(float(RealTop() - SurfaceTop())));
    const bool reuse = !cache.B.isNull() && cache.Shadow.Same(current) && cache.Shadow.Color == current.Color &&
                       cache.R == docRect && cache.Box == box && cache.Scale == scale;
    const int32_t maxRadius = fStyle->MaxBorderRadius();
    if (!reuse) {
        cache.B = QImage();
        QImage bitmap = CreateARGBBitmap(Dd.Width(), Dd.Height(), 0);
        if (bitmap.isNull())
            return;
        {
            TGPGraphics G(bitmap);
            G.SetSmoothingMode(SmoothingModeAntiAlias);
            G.FillPath(TGPSolidBrush(current.Color), BoxPath(box, scale));
        }
        if (B >= 2) {
            // The blur takes the shape's last column and row to be Right - 2 and Bottom - 2.
            const TRect shape = Rect(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
            DrawShadowBlur(bitmap, shape, current.Color, fStyle->BorderOneRadius(maxRadius),
                           S->Scale(float(maxRadius)), float(B - 1));
        }
        {
            // The shadow never shows under the box itself.
            TGPGraphics G(bitmap);
            G.SetSmoothingMode(SmoothingModeAntiAlias);
            G.SetCompositingMode(CompositingModeSourceCopy);
            G.FillPath(TGPSolidBrush(0x00FFFFFF), BoxPath(cut, scale));
        }
        cache.B = bitmap;
        cache.R = docRect;
        cache.Box = box;
        cache.Scale = scale;
        cache.Shadow.Assign(current);
    }

    const double alpha = std::min(255.0, double(RoundHalfEven(double(current.Opacity) * fStyle->Opacity() * 255)));
    TGPRegion clip(EdgeRectF(VisibleDeviceRect(*S)));
    if (maxRadius == 0)
        clip.Exclude(EdgeRectF(Pd));
    const TGPMatrix frame = DeviceFrame(*S);
    Canvas->AlphaBlend(Dd.Left, Dd.Top, cache.B, uint8_t(std::max(0.0, alpha)), &clip, &frame);
}

void TElement::BlurContentBox(TCanvas* Canvas)
{
    TSurface* S = PaintSurface(*this);
    const TElementBackground* background = fStyle ? fStyle->fBackground.get() : nullptr;
    if (!S || !Canvas || !background || !(background->Blur > 0))
        return;
    const int32_t r = int32_t(RoundHalfEven(background->Blur));
    TRect grown = OnSurface(*this, InnerRect);
    InflateRectBy(grown, 2 * r, 2 * r);
    TRect Vd;
    if (!IntersectRect(Vd, DeviceRect(*S, grown), VisibleDeviceRect(*S)))
        return;
    const TGPMatrix frame = DeviceFrame(*S);
    TPoint shift;
    if (!WholePixelShift(frame, shift))
        return;
    TRect source = Vd;
    source.Offset(shift.X, shift.Y);
    QImage bitmap = Canvas->CopyRect(source);
    if (bitmap.isNull())
        return;
    const float scale = S->ScaleFactor();
    DrawShadowBlur(bitmap, Rect(0, 0, bitmap.width(), bitmap.height()), 0, true, 10000, background->Blur * scale);
    TRect content = DeviceRect(*S, OnSurface(*this, InnerRect));
    content.Offset(-Vd.Left, -Vd.Top);
    InflateRectBy(content, 2, 2);
    {
        // Only the content box (and a little of the blur around it) goes back.
        TGPGraphicsPath outside = BoxPath(content, scale);
        outside.SetFillMode(FillModeAlternate);
        outside.AddRectangle(TGPRectF{-1, -1, float(bitmap.width() + 2), float(bitmap.height() + 2)});
        TGPGraphics G(bitmap);
        G.SetCompositingMode(CompositingModeSourceCopy);
        G.FillPath(TGPSolidBrush(0x00FFFFFF), outside);
    }
    Canvas->AlphaBlend(Vd.Left, Vd.Top, bitmap, 255, nullptr, &frame);
}
