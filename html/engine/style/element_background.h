#pragma once

#include "html/engine/style/gradient.h"
#include "html/engine/style/measure.h"
#include "html/engine/style/shared_record.h"
#include "html/engine/style/style_enums.h"
#include "html/markup/css/colors.h"

#include <QString>
#include <cstdint>

class TCSSTokenSequence;
struct TCSSToken;
class TGPSolidBrush;
class THtImage;
class TSurface;

// Color with its own alpha multiplied by Opacity (limited to 0..1), rounded to
// nearest; unchanged when Opacity is 1.
uint32_t ColorWithOpacity(uint32_t Color, float Opacity);

// The background of an element: colour, image, linear gradient and their placement.
class TElementBackground
{
public:
    uint32_t Color = clNone; // ARGB; clNone: no colour
    TRecordCount Holders;    // the styles that share the background
    QString Image;           // the image URL as written
    // The URL whose image the painter resolved last, and that image (owned elsewhere).
    QString fImage;
    THtImage* HI = nullptr;
    uint32_t fImageGeneration = 0; // the document's image generation HI belongs to
    TGradient Gradient;
    TBackgroundRepeat BgRepeat = brRepeat;
    TBackgroundOrigin Origin = boPaddingBox;
    TBackgroundAttachment Attachment = baScroll;
    TBackgroundSize BackgroundSize = bsAuto;
    TMeasure SizeX, SizeY, PositionX, PositionY;
    float Blur = 0; // blur radius in pixels; 0: none

    // The "background" shorthand (Shorthand set: colour, image, repeat and position are
    // reset first and positions are read) or background-image, from the current token on.
    void Parse(TCSSTokenSequence& TS, bool Shorthand = false);
    // The one or two values of a background position (keywords, lengths, percentages).
    // One value centres the other axis; a first value of top or bottom, or a second of
    // left or right, gives the vertical position first.
    void SetPosition(const TCSSToken& First, const TCSSToken* Second);
    // Everything but the resolved image.
    void Assign(const TElementBackground& B);
    // Something to paint: a visible colour, gradient stops or an image.
    bool Present() const;
    // The surface's shared brush of Color with its alpha multiplied by Opacity (the
    // brush belongs to the surface).
    TGPSolidBrush* CreateColorBrush(float Opacity, TSurface* Surface) const;

    // The style that owns the lengths (set by the style that creates the background).
    TElementStyle* Style = nullptr;
};
