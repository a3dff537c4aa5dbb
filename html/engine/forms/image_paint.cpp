// The image element's painting: the image inside the rounded border, the border over it.
#include "html/engine/forms/image_element.h"

#include "html/engine/document/document.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/runtime/on_exit.h"

#include <optional>

namespace {

// A document without a surface counts as not paged.
bool IsPaged(const TElement& E)
{
    const THtDocument* doc = E.Document();
    return doc && doc->Surface && doc->Surface->Paged();
}

// Whether the border shows: some side has a line and some side a width.
bool BorderShows(const TElementStyle& S)
{
    if (!S.fBorder)
        return false;
    // The line and the width need not be on the same side: a left side with a line style and width
    // 0, next to a top side of width 3 with lsNone, also counts as showing.
    bool line = false, width = false;
    for (int32_t side = 0; side < 4; ++side) {
        line = line || S.GetBorder(side)->LineStyle != lsNone;
        width = width || S.GetBorder(side)->W() > 0;
    }
    return line && width;
}

// The image with every pixel's alpha (and, premultiplied, its colour) times Opacity.
TGPImage Faded(const TGPImage& Image, float Opacity)
{
    return TGPImage(FadedImage(Image.Image(), Opacity));
}

} // namespace

void TImageElement::DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (IsPaged(*this)) {
        // A page holds the image whole: it goes to the next page rather than split.
        CalcImageSize();
        // The box takes the bare content size, with nothing added for border or padding, before
        // the base class draws the block.
        OuterRect.Right = OuterRect.Left + ContentWidth;
        OuterRect.Bottom = OuterRect.Top + ContentHeight;
        fStyle->PageBreakInside = pbAvoid;
    }
    // Mutes DrawBorder during the base call. The guard's scope ends before the call below, which
    // would otherwise paint nothing, and it restores the flag even when the base call throws.
    BorderFlag = false;
    {
        const TOnExit restore([this] { BorderFlag = true; });
        TElement::DrawBlock(Canvas, Flow, ZIndex);
    }
    if (ZIndex == fStyle->ZIndex && fStyle->BorderPresent() && InView())
        DrawBorder();
}

void TImageElement::DrawBorder()
{
    if (BorderFlag)
        TElement::DrawBorder();
}

void TImageElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (fStyle && ZIndex == fStyle->ZIndex)
        DrawImage(Canvas, InnerRect);
}

void TImageElement::DrawImage(TCanvas* Canvas, const TRect& R)
{
    THtDocument* doc = Document();
    TSurface* S = PaintSurface(*this);
    if (!doc || !S || !fStyle || !doc->ShowImages)
        return;
    // Comes before HI is looked at: it drops an image the cache has freed. It also gives the size
    // that the view test needs.
    CalcImageSize();
    const float left = float(R.Left + SurfaceLeft());
    const float top = float(R.Top + SurfaceTop());
    if (!S->InView(TSRect{left, top, float(ContentWidth), float(ContentHeight)}))
        return;
    // Reached only for an image in view, so those further down the document are not loaded yet.
    // After a failed load Url is empty and later paints ask for nothing.
    if (doc->LazyImageLoading && !HI) {
        LoadImage();
        if (HI) {
            doc->NeedRecalc = true;
            doc->NeedRepaint = true;
        }
    }
    // The shared pointer keeps the picture alive until the drawing is done.
    const std::shared_ptr<const TGPImage> gi = HI ? HI->GI() : nullptr;
    if (!gi || gi->GetLastStatus() != TGPStatus::Ok)
        return;
    // Sized again because the image may have been loaded just above; the first size was then
    // worked out without it.
    CalcImageSize();
    // Declared out here so that the clip scope, when there is one, lasts until the image is drawn.
    std::optional<TClipScope> clip;
    if (BorderShows(*fStyle)) {
        clip.emplace(*S->G);
        S->G->SetClip(BorderPath(OnSurface(*this, BorderRect)), CombineModeIntersect);
    }
    const TGPRectF dest{left, top, float(ContentWidth), float(ContentHeight)};
    const float opacity = fStyle->Opacity();
    if (opacity != 1)
        S->G->DrawImage(Faded(*gi, opacity), dest);
    else
        S->G->DrawImage(*gi, dest);
}
