#pragma once

#include "html/engine/dom/element.h"

#include <QString>

enum TSVGShapeRendering : uint8_t { srDefault, srCrispEdges };
enum TTextAnchor : uint8_t { taStart, taEnd, taMiddle };

// The svg element, the root of an SVG fragment inside the HTML tree. Its shapes take
// their scale (pixels per user unit) and shape-rendering from it. Its own style is the
// engine's plain style.
class TSVGElement : public TElement
{
public:
    static THtmlNodeClass NodeClass();

    // The content of an svg element is never mirrored for right-to-left direction.
    void MirrorRTL(TFlow* Flow) override {}
    // viewbox and shape-rendering, then the HTML attributes.
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Inside an svg "/>" closes every element, also right after an unquoted value.
    void InternalParse(THtmlParser& HP, QString& CloseTag) override;
    // The ratios from the view box, then the ordinary layout; the lines of the own flow
    // are zeroed, so that nothing inside is moved by line alignment or floats.
    void Calc(TFlow* Flow) override;
    // In paged output an svg is never split: one that does not fit the rest of the page
    // goes to the next page whole (one taller than a page is drawn at a page's top).
    void DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // The shapes are clipped to the svg's content box, on screen and on pages alike.
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    TRect ViewBox;      // Left, Top, Right, Bottom as written; all 0 without a view box
    double VXRatio = 1; // pixels per user unit, fixed by the svg element's layout
    double VYRatio = 1;
    TSVGShapeRendering ShapeRendering = srDefault;

private:
    // Paged output: whether the svg begins the current page.
    bool StartsPage() const;
};

// The four whole numbers of a view box: each after blanks and one comma, with an
// optional sign; a fraction is read over and dropped, so "0 0 100.5 50" gives
// (0, 0, 100, 50). Missing numbers are 0.
TRect ReadViewBox(const QString& Value);

// Pixels per user unit for a side of Pixels showing Extent user units: 1 for an extent
// of 0 or less, which gives no usable ratio.
double ViewBoxRatio(int32_t Pixels, int64_t Extent);
