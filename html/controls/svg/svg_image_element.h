#pragma once

#include "html/engine/forms/image_source.h"

#include "html/controls/svg/svg_base_element.h"

#include <QString>

class THtImage;

// image: a picture from the document's image cache, sized like an img element and
// drawn scaled by the svg element's ratios with the element's opacity. The image is
// asked of the document at layout, or with lazy loading at the first drawing in view;
// an address that gives no image is not asked again until a new one is set.
class TSVGImageElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();

    void CalcInnerElements() override;
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    bool FixedWidth(int32_t& W) override;
    bool FixedHeight(int32_t& H) override;
    // src (as written) or xlink:href (decoded): a new address drops the image and asks
    // for a new layout. Then the shapes' attributes.
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Draws the image over R (the content box) scaled by the container's ratios, on the
    // surface of the style.
    virtual void DrawImage(TCanvas* Canvas, const TRect& R);

    void LoadImage();
    // ContentWidth and ContentHeight from the image and the style's width and height,
    // keeping the image's proportions when only one of them is given.
    void CalcImageSize();

    QString Url;
    THtImage* HI = nullptr;        // held by the document's image cache
    uint32_t fImageGeneration = 0; // the cache generation HI belongs to

    // The three fields above, as the steps every image element shares see them.
    TImageSource Source() { return {Url, HI, fImageGeneration}; }
};
