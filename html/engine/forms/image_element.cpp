// The image element's source, loading, size and layout.
#include "html/engine/forms/image_element.h"

#include "html/engine/document/document.h"
#include "html/markup/graphics/image.h"
#include "html/markup/strings/text_routines.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

// Rounded to the nearest whole pixel, halves to even, held to the Integer range.
int32_t Rnd(double x)
{
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(RoundHalfEven(std::clamp(x, lo, hi)));
}

bool Decoded(const THtImage* I)
{
    if (!I)
        return false;
    const std::shared_ptr<const TGPImage> gi = I->GI();
    return gi && gi->GetLastStatus() == TGPStatus::Ok && I->Width() > 0 && I->Height() > 0;
}

} // namespace

THtmlNodeClass TImageElement::NodeClass()
{
    return NodeClassOf<TImageElement>("TImageElement");
}

void TImageElement::ParseAttribute(const QString& Name, const QString& Value)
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
    TElement::ParseAttribute(Name, Value);
}

void TImageElement::LoadImage()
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

void TImageElement::CalcImageSize()
{
    if (const THtDocument* doc = Document(); HI && doc && fImageGeneration != doc->ImageGeneration())
        HI = nullptr;
    if (!fStyle)
        return;
    const TElementStyle& s = *fStyle;
    const bool decoded = Decoded(HI);
    const double iw = decoded ? HI->Width() : 0;
    const double ih = decoded ? HI->Height() : 0;
    double r = 1;
    if (decoded) {
        ContentWidth = Rnd(iw * s.Zoom);
        ContentHeight = Rnd(ih * s.Zoom);
        r = ContentHeight != 0 ? double(ContentWidth) / ContentHeight : 0;
    }
    if (!s.Width.GetMeasureAuto()) {
        ContentWidth = Px(s.Width);
        if (s.Height.GetMeasureAuto() && decoded)
            ContentHeight = Rnd(ih / iw * ContentWidth);
    }
    if (!s.Height.GetMeasureAuto()) {
        ContentHeight = Px(s.Height);
        if (s.Width.GetMeasureAuto() && decoded)
            ContentWidth = Rnd(iw / ih * ContentHeight);
    }
    // The width follows the height held by max-height in the image's own proportions,
    // whatever width was set.
    if (!s.MaxHeight.GetMeasureAuto()) {
        ContentHeight = std::min(ContentHeight, Px(s.MaxHeight));
        ContentWidth = Rnd(ContentHeight * r);
    }
    if (!s.MaxWidth.GetMeasureAuto()) {
        ContentWidth = std::min(ContentWidth, Px(s.MaxWidth));
        if (r != 0)
            ContentHeight = Rnd(ContentWidth / r);
    }
}

void TImageElement::CalcInnerElements()
{
    CalcImageSize(); // drops a freed image first
    const THtDocument* doc = Document();
    if (!HI && doc && !doc->LazyImageLoading) {
        LoadImage();
        CalcImageSize();
    }
}

bool TImageElement::FixedWidth(int32_t& W)
{
    if (!fStyle || !fStyle->Width.GetMeasureAuto())
        return TElement::FixedWidth(W);
    CalcImageSize();
    // The maximum holds the outer width, margins included.
    W = InnerDeltaX() + OuterDeltaX() + ContentWidth;
    if (!fStyle->MaxWidth.GetMeasureAuto())
        W = std::min(W, Px(fStyle->MaxWidth));
    return true;
}

bool TImageElement::FixedHeight(int32_t& H)
{
    if (!fStyle || !fStyle->Height.GetMeasureAuto())
        return TElement::FixedHeight(H);
    CalcImageSize();
    H = InnerDeltaY() + OuterDeltaY() + ContentHeight;
    if (!fStyle->MaxHeight.GetMeasureAuto())
        H = std::min(H, Px(fStyle->MaxHeight));
    return true;
}
