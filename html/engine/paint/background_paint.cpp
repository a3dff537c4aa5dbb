// Backgrounds: colour, image tiles placed by size, position, origin, repeat and
// attachment, and linear gradients.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <vector>

namespace {

int32_t RoundAway(double x)
{
    return int32_t(RoundHalfAway(x));
}

// The background's image, asked of the document once per URL. A URL that gives no image
// is cleared, so that it is not asked for again.
THtImage* BackgroundImage(TElement& E, TElementBackground& B)
{
    THtDocument* doc = E.Document();
    if (!doc || !doc->ShowImages)
        return nullptr;
    if (B.fImage != B.Image || B.fImageGeneration != doc->ImageGeneration())
        B.HI = nullptr;
    if (!B.HI && !B.Image.isEmpty()) {
        try {
            B.HI = doc->GetImage(B.Image, &E);
        } catch (const std::exception&) {
            B.HI = nullptr;
        }
        if (!B.HI)
            B.Image.clear();
        B.fImage = B.Image;
        B.fImageGeneration = doc->ImageGeneration();
    }
    return B.HI;
}

// The size of one tile: the image's, scaled to fit (contain) or to fill (cover) the
// content box, then a declared width and height; a single declared side keeps the
// image's proportions.
TSize TileSize(const TElement& E, const TElementBackground& B, const THtImage& I)
{
    double w = I.Width(), h = I.Height();
    if ((B.BackgroundSize == bsContain || B.BackgroundSize == bsCover) && w > 0 && h > 0) {
        const double sx = E.InnerWidth / w, sy = E.InnerHeight / h;
        const double scale = B.BackgroundSize == bsContain ? std::min(sx, sy) : std::max(sx, sy);
        w = RoundAway(w * scale);
        h = RoundAway(h * scale);
    }
    const bool autoX = B.SizeX.GetMeasureAuto(), autoY = B.SizeY.GetMeasureAuto();
    const double iw = w, ih = h;
    if (!autoX) {
        w = B.SizeX.MeasureToPixels();
        if (autoY && iw > 0)
            h = RoundAway(ih / iw * w);
    }
    if (!autoY) {
        h = B.SizeY.MeasureToPixels();
        if (autoX && ih > 0)
            w = RoundAway(iw / ih * h);
    }
    return {int32_t(w), int32_t(h)};
}

// Where a tile of the given length starts along an axis of the positioning area from
// Start to End: flush with the far edge, centred, a percentage of the free space, or
// shifted by a length.
int32_t TilePosition(const TMeasure& Position, bool FarEdge, int32_t Start, int32_t End, int32_t Length)
{
    if (Position.GetMeasureAuto())
        return Start;
    if (FarEdge)
        return End - Length;
    if (Position.Flags.Contains(mfCenter))
        return Start + (End - Start) / 2 - Length / 2;
    if (Position.fMUnit == muPercent)
        return Start + RoundAway((End - Start - Length) * double(Position.fValue) / 100);
    return Start + Position.MeasureToPixels();
}

// The part of Area a tile at (X, Y) of w x h covers under the repeat mode; repeat fills
// all of it.
TGPRegion RepeatArea(const TGPGraphicsPath& Area, TBackgroundRepeat Repeat, const TRect& Box, int32_t X,
                     int32_t Y, int32_t w, int32_t h)
{
    TGPRegion region(Area);
    switch (Repeat) {
    case brRepeatX:
        region.Intersect(PixelRectF(Rect(Box.Left, Y, Box.Right, Y + h)));
        break;
    case brRepeatY:
        region.Intersect(PixelRectF(Rect(X, Box.Top, X + w, Box.Bottom)));
        break;
    case brNoRepeat:
        region.Intersect(PixelRectF(Bounds(X, Y, w, h)));
        break;
    default:
        break;
    }
    return region;
}

} // namespace

TGPTextureBrush* TElement::BackgroundBrush(int32_t DX, int32_t DY)
{
    return fStyle && fStyle->fBackground ? BackgroundBrush(*fStyle->fBackground, DX, DY) : nullptr;
}

TGPTextureBrush* TElement::BackgroundBrush(TElementBackground& B, int32_t DX, int32_t DY)
{
    THtImage* image = BackgroundImage(*this, B);
    if (!image)
        return nullptr;
    const TSize size = TileSize(*this, B, *image);
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    TPoint origin{SurfaceLeft() + BorderRect.Left + DX, SurfaceTop() + BorderRect.Top + DY};
    if (B.Attachment == baFixed) {
        // A fixed image stays put while the document scrolls under it.
        origin.X += RealLeft() - SurfaceLeft();
        origin.Y += RealTop() - SurfaceTop();
        if (THtDocument* doc = Document())
            doc->HasFixedAttachment = true;
    }
    return image->GetBrush(origin, size.cx, size.cy);
}

void TElement::DrawBackground(TCanvas* Canvas)
{
    if (fStyle && fStyle->fBackground)
        DrawBackground(Canvas, *fStyle->fBackground);
}

void TElement::DrawBackground(TCanvas* /*Canvas*/, TElementBackground& B)
{
    TSurface* S = PaintSurface(*this);
    if (!S || !fStyle || !B.Present() || fStyle->Opacity() == 0 || !InView())
        return;
    const float opacity = fStyle->Opacity();
    TGPGraphics& G = *S->G;
    const TRect P = PaintingRect();
    const bool lines = !SelfRects.empty() && fStyle->Display() != dsBlock;
    std::vector<TRect> lineRects;
    if (lines)
        for (int32_t i = 0; i < int32_t(SelfRects.size()); ++i)
            lineRects.push_back(OnSurface(*this, Rects(i)));

    // Colour.
    if (B.Color != clNone) {
        const TGPSolidBrush* brush = B.CreateColorBrush(opacity, S);
        if (lines) {
            for (const TRect& L : lineRects)
                G.FillPath(*brush, BorderPath(L));
        } else if (fStyle->MaxBorderRadius() == 0) {
            TAliasedScope aliased(G, true);
            G.FillRectangle(*brush, BorderPathRect(P));
        } else {
            G.FillPath(*brush, BorderPath(P));
        }
    }

    // Image: an image that cannot be shown yet skips the gradient too.
    if (!B.Image.isEmpty()) {
        THtImage* image = BackgroundImage(*this, B);
        if (!image || !BackgroundBrush(B, 0, 0))
            return;
        const TSize tile = TileSize(*this, B, *image);
        const TBackgroundRepeat repeat =
            B.BackgroundSize == bsContain || B.BackgroundSize == bsCover ? brNoRepeat : B.BgRepeat;
        const TRect box = OnSurface(*this, BorderRect);
        if (lines) {
            for (const TRect& L : lineRects) {
                TGPTextureBrush* brush = BackgroundBrush(B, L.Left - box.Left, L.Top - box.Top);
                if (brush)
                    G.FillRegion(*brush, RepeatArea(BorderPath(L), repeat, L, L.Left, L.Top, tile.cx, tile.cy));
            }
        } else {
            // The positioning area follows background-origin; the tile grid starts at the
            // positioned tile.
            TRect area = box;
            const auto border = [this](int32_t side) { return fStyle->GetBorder(side)->W(); };
            if (B.Origin == boPaddingBox)
                area = Rect(box.Left + border(3), box.Top + border(0), box.Right - border(1),
                            box.Bottom - border(2));
            else if (B.Origin == boContentBox)
                area = OnSurface(*this, InnerRect);
            const int32_t x = TilePosition(B.PositionX, B.PositionX.Flags.Contains(mfRight), area.Left,
                                           area.Right, tile.cx);
            const int32_t y = TilePosition(B.PositionY, B.PositionY.Flags.Contains(mfBottom), area.Top,
                                           area.Bottom, tile.cy);
            if (TGPTextureBrush* brush = BackgroundBrush(B, x - box.Left, y - box.Top))
                G.FillRegion(*brush, RepeatArea(BorderPath(P), repeat, P, x, y, tile.cx, tile.cy));
        }
    }

    // Gradient.
    if (!B.Gradient.Colors.empty() && P.Height() > 0) {
        const auto border = [this](int32_t side) { return float(fStyle->GetBorder(side)->W()); };
        const TGPRectF R{float(P.Left), float(P.Top), P.Width() - border(1) - border(3) + 1,
                         P.Height() - border(0) - border(2) + 1};
        if (lines) {
            for (const TRect& L : lineRects)
                FillGradient(G, B.Gradient, TGPRectF{float(L.Left), float(L.Top), float(L.Width()),
                                                      float(L.Height())},
                             BorderPath(L), opacity);
        } else {
            FillGradient(G, B.Gradient, R, BorderPath(P), opacity);
        }
    }
}
