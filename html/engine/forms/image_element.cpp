// The image element's source, loading, size and layout.
#include "html/engine/forms/image_element.h"

#include "html/engine/document/document.h"
#include "html/engine/forms/image_source.h"
#include "html/markup/graphics/image.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/rounding.h"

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

} // namespace

THtmlNodeClass TImageElement::NodeClass()
{
    return NodeClassOf<TImageElement>("TImageElement");
}

void TImageElement::ParseAttribute(const QString& Name, const QString& Value)
{
    Source().ParseAttribute(*this, Name, Value);
    TElement::ParseAttribute(Name, Value);
}

void TImageElement::LoadImage()
{
    Source().Load(*this);
}

void TImageElement::CalcImageSize()
{
    Source().DropIfStale(*this);
    if (!fStyle)
        return;
    const TElementStyle& s = *fStyle;
    const bool decoded = ImageDecoded(HI);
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
    if (!s.MaxHeight().GetMeasureAuto()) {
        ContentHeight = std::min(ContentHeight, Px(s.MaxHeight()));
        ContentWidth = Rnd(ContentHeight * r);
    }
    if (!s.MaxWidth().GetMeasureAuto()) {
        ContentWidth = std::min(ContentWidth, Px(s.MaxWidth()));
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
        // The image loaded after its width was asked for: the narrowest width follows it.
        if (fStyle && fStyle->Width.GetMeasureAuto())
            AutoOuterWidth();
    }
}

int32_t TImageElement::AutoOuterWidth()
{
    // The maximum holds the outer width, margins included.
    int32_t W = InnerDeltaX() + OuterDeltaX() + ContentWidth;
    if (!fStyle->MaxWidth().GetMeasureAuto())
        W = std::min(W, Px(fStyle->MaxWidth()));
    // An image does not shrink below its own size, as a box of a set width does not (a
    // table column holding it keeps that width); one held to a share of its container
    // follows the container.
    if (fStyle->MaxWidth().GetMeasureAuto() || fStyle->MaxWidth().fMUnit != muPercent)
        MinWidth = std::max(MinWidth, W);
    return W;
}

bool TImageElement::FixedWidth(int32_t& W)
{
    if (!fStyle || !fStyle->Width.GetMeasureAuto())
        return TElement::FixedWidth(W);
    CalcImageSize();
    W = AutoOuterWidth();
    return true;
}

bool TImageElement::FixedHeight(int32_t& H)
{
    if (!fStyle || !fStyle->Height.GetMeasureAuto())
        return TElement::FixedHeight(H);
    CalcImageSize();
    H = InnerDeltaY() + OuterDeltaY() + ContentHeight;
    if (!fStyle->MaxHeight().GetMeasureAuto())
        H = std::min(H, Px(fStyle->MaxHeight()));
    return true;
}
