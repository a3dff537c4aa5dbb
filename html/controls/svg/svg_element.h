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

    TRect ViewBox;      // Left, Top, Right, Bottom as written; all 0 without a view box
    double VXRatio = 1; // pixels per user unit, fixed by the svg element's layout
    double VYRatio = 1;
    TSVGShapeRendering ShapeRendering = srDefault;
};

// The four whole numbers of a view box: each after blanks and one comma, with an
// optional sign; a fraction is read over and dropped, so "0 0 100.5 50" gives
// (0, 0, 100, 50). Missing numbers are 0.
TRect ReadViewBox(const QString& Value);
