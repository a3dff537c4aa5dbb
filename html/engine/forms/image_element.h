#pragma once

#include "html/engine/forms/image_source.h"

#include "html/engine/dom/element.h"

#include <QString>

class THtImage;

// An "img": a decoded image shown at its natural size, or at the size its width and
// height give with the other side in the image's proportions, held by max-width and
// max-height. Its border is painted after the image, over it. The image is asked of
// the document once: at the first layout, or with lazy loading at the first paint that
// finds the element in view; a source that gives no image is not asked again.
class TImageElement : public TElement
{
public:
    static THtmlNodeClass NodeClass();

    void CalcInnerElements() override;
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void DrawBorder() override;
    bool FixedWidth(int32_t& W) override;
    bool FixedHeight(int32_t& H) override;
    void DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Draws the image at the top-left of R (the content box, in the container's
    // content frame), clipped to the rounded border and with the style's opacity.
    virtual void DrawImage(TCanvas* Canvas, const TRect& R);

    // Asks the document for the image of Url; Url is emptied when none comes back.
    void LoadImage();
    // ContentWidth and ContentHeight from the image and the style's sizes.
    // Sizes the content from the image, first forgetting an image that a reset of the
    // document's image cache has freed (layout or painting then asks for it again).
    void CalcImageSize();
    // The outer width of an image of auto width, which is also the narrowest it takes.
    int32_t AutoOuterWidth();

    bool BorderFlag = true; // while false the border is not painted
    QString Url;
    THtImage* HI = nullptr; // held by the document's image cache
    uint32_t fImageGeneration = 0; // the document's image generation HI belongs to

    // The three fields above, as the steps every image element shares see them.
    TImageSource Source() { return {Url, HI, fImageGeneration}; }
};
