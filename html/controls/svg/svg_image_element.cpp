/*
 * Sizes, loads and paints a picture inside an svg. Layout enters through CalcInnerElements,
 * FixedWidth and FixedHeight, which settle ContentWidth and ContentHeight; drawing ends in
 * DrawImage, which measures again and scales by the container's ratios. Url, HI and
 * fImageGeneration are the shared state, handed through Source() to the common loading steps.
 * CalcImageSize has to run before HI is tested, because it drops a stale pointer.
 */
#include "html/controls/svg/svg_image_element.h"

#include "html/engine/document/document.h"
#include "html/engine/forms/image_source.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/surface.h"
#include "html/markup/strings/text_routines.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"

#include <QPainter>
#include <algorithm>

namespace {

// The image with every pixel's alpha (and, premultiplied, its colour) times Opacity.
TGPImage Faded(const TGPImage& Image, float Opacity)
{
    QImage faded = NewBitmapImage(Image.GetWidth(), Image.GetHeight());
    QPainter p(&faded);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setOpacity(std::clamp(Opacity, 0.0f, 1.0f));
    p.drawImage(QPoint(0, 0), Image.Image());
    p.end();
    return TGPImage(faded);
}

} // namespace

THtmlNodeClass TSVGImageElement::NodeClass()
{
    return NodeClassOf<TSVGImageElement>("TSVGImageElement");
}

void TSVGImageElement::ParseAttribute(const QString& Name, const QString& Value)
{
    Source().ParseAttribute(*this, Name, Value);
    TSVGBaseElement::ParseAttribute(Name, Value);
}

void TSVGImageElement::LoadImage()
{
    Source().Load(*this);
}

void TSVGImageElement::CalcImageSize()
{
    Source().DropIfStale(*this);
    if (!fStyle)
        return;
    const TElementStyle& s = *fStyle;
    const bool decoded = ImageDecoded(HI);
    const double iw = decoded ? HI->Width() : 0;
    const double ih = decoded ? HI->Height() : 0;
    if (decoded) {
        ContentWidth = SVGRound(iw * s.Zoom);
        ContentHeight = SVGRound(ih * s.Zoom);
    }
    if (!s.Width.GetMeasureAuto()) {
        ContentWidth = s.Width.MeasureToPixels();
        // A 200 by 100 image with width 50 and auto height gets 100 / 200 * 50 = 25. Until the
        // image is decoded there is no proportion to use, and the auto side keeps its earlier
        // value.
        if (s.Height.GetMeasureAuto() && decoded)
            ContentHeight = SVGRound(ih / iw * ContentWidth);
    }
    // When both sides are set, each is taken as given and the proportions are not kept.
    if (!s.Height.GetMeasureAuto()) {
        ContentHeight = s.Height.MeasureToPixels();
        if (s.Width.GetMeasureAuto() && decoded)
            ContentWidth = SVGRound(iw / ih * ContentHeight);
    }
}

void TSVGImageElement::CalcInnerElements()
{
    CalcImageSize(); // drops a freed image first
    const THtDocument* doc = Document();
    if (!HI && doc && !doc->LazyImageLoading)
        LoadImage();
    // Measured again, since the load may have brought the natural size that auto sides need.
    CalcImageSize();
}

bool TSVGImageElement::FixedWidth(int32_t& W)
{
    // Only an auto width depends on the picture; a given one is left to the base.
    if (!fStyle || !fStyle->Width.GetMeasureAuto())
        return TSVGBaseElement::FixedWidth(W);
    CalcImageSize();
    W = InnerDeltaX() + OuterDeltaX() + ContentWidth;
    return true;
}

bool TSVGImageElement::FixedHeight(int32_t& H)
{
    if (!fStyle || !fStyle->Height.GetMeasureAuto())
        return TSVGBaseElement::FixedHeight(H);
    CalcImageSize();
    H = InnerDeltaY() + OuterDeltaY() + ContentHeight;
    return true;
}

void TSVGImageElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (fStyle && ZIndex == fStyle->ZIndex)
        DrawImage(Canvas, InnerRect);
}

void TSVGImageElement::DrawImage(TCanvas* Canvas, const TRect& R)
{
    THtDocument* doc = Document();
    TSurface* S = PaintSurface(*this);
    if (!doc || !S || !fStyle)
        return;
    CalcImageSize();
    int32_t w = WW(ContentWidth), h = HH(ContentHeight);
    // With SurfaceLeft 10, R.Left 20 and a ratio of 2, x is 10 + 20 * 2 = 50.
    const int32_t x = XX(R.Left + SurfaceLeft()), y = YY(R.Top + SurfaceTop());
    if (!S->InView(MakeSRectLTRB(float(x), float(y), float(x) + float(w), float(y) + float(h))))
        return;
    if (!HI && doc->LazyImageLoading)
        LoadImage();
    if (!ImageDecoded(HI))
        return;
    const std::shared_ptr<const TGPImage> gi = HI->GI();
    // An image loaded just above can change the size used for the view test, so the target is
    // worked out anew.
    CalcImageSize();
    w = WW(ContentWidth);
    h = HH(ContentHeight);
    const TGPRectF dest{float(x), float(y), float(w), float(h)};
    const float opacity = fStyle->Opacity();
    if (opacity != 1)
        S->G->DrawImage(Faded(*gi, opacity), dest);
    else
        S->G->DrawImage(*gi, dest);
}
