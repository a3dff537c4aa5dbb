#include "html/controls/svg/svg_image_element.h"

#include "html/engine/document/document.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/surface.h"
#include "html/markup/strings/text_routines.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"

#include <QPainter>
#include <algorithm>

namespace {

bool Decoded(const THtImage* I)
{
    if (!I)
        return false;
    const std::shared_ptr<const TGPImage> gi = I->GI();
    return gi && gi->GetLastStatus() == TGPStatus::Ok && I->Width() > 0 && I->Height() > 0;
}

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
    const QString old = Url;
    if (Name == u"src")
        Url = Value;
    else if (Name == u"xlink:href")
        Url = UrlDecode(Value);
    if (Url != old && HI) {
        HI = nullptr; // the cache keeps it
        if (THtDocument* doc = Document())
            doc->NeedRecalc = true;
    }
    TSVGBaseElement::ParseAttribute(Name, Value);
}

void TSVGImageElement::LoadImage()
{
    THtDocument* doc = Document();
    if (Url.isEmpty() || !doc)
        return;
    fImageGeneration = doc->ImageGeneration();
    try {
        HI = doc->GetImage(Url, this);
    } catch (const std::exception&) {
        HI = nullptr; // a host callback that fails gives no image
    }
    if (!HI) {
        Url.clear(); // not asked for again
        return;
    }
    doc->NeedRecalc = true;
    if (Decoded(HI) && HI->Animated()) {
        doc->SetFlag(efHasAnimatedImages, true);
        doc->SubscribetoAnimation();
    }
}

void TSVGImageElement::CalcImageSize()
{
    // An image freed by a reset of the document's image cache is asked for again.
    if (const THtDocument* doc = Document(); HI && doc && fImageGeneration != doc->ImageGeneration())
        HI = nullptr;
    if (!fStyle)
        return;
    const TElementStyle& s = *fStyle;
    const bool decoded = Decoded(HI);
    const double iw = decoded ? HI->Width() : 0;
    const double ih = decoded ? HI->Height() : 0;
    if (decoded) {
        ContentWidth = SVGRound(iw * s.Zoom);
        ContentHeight = SVGRound(ih * s.Zoom);
    }
    if (!s.Width.GetMeasureAuto()) {
        ContentWidth = s.Width.MeasureToPixels();
        if (s.Height.GetMeasureAuto() && decoded)
            ContentHeight = SVGRound(ih / iw * ContentWidth);
    }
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
    CalcImageSize();
}

bool TSVGImageElement::FixedWidth(int32_t& W)
{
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
    const int32_t x = XX(R.Left + SurfaceLeft()), y = YY(R.Top + SurfaceTop());
    if (!S->InView(MakeSRectLTRB(float(x), float(y), float(x) + float(w), float(y) + float(h))))
        return;
    if (!HI && doc->LazyImageLoading)
        LoadImage();
    if (!Decoded(HI))
        return;
    const std::shared_ptr<const TGPImage> gi = HI->GI();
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
