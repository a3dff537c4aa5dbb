#pragma once

#include "html/controls/svg/svg_base_element.h"

#include <memory>

class TGPHtmlFont;
class TGPPen;
class TGPSolidBrush;

// The simple shapes of the SVG family: what their attributes set, their geometry and
// their painting. Each paints only in the pass of its own z-index, on the surface's
// graphics, at user coordinates counted from its svg's content box.

// g: a group of shapes. Its scale and matrix transform its children, about the svg's
// content origin; its translation and rotation are the engine's generic transform step.
class TSVGGElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // Whether some child hits the point; a group without children hits nothing.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;
};

// rect: x and y are its position, rx and ry its corner radii in user units (rx is the
// radius, scaled by the svg's ratios; ry only tells that the corners are rounded). Brush
// and pen are made for each painting.
class TSVGRectElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void ParseAttribute(const QString& Name, const QString& Value) override;
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // Whether the point, unscaled about the svg's content origin, lies in the rectangle
    // (right and bottom edges excluded; stroke and corners not considered).
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;

    float rx = 0;
    float ry = 0;
};

// circle: cx and cy are its centre (Left and Top), r its radius (Width), scaled by the
// svg's ratios. Brush and pen are kept between paintings and recoloured
// at each.
class TSVGCircleElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    TSVGCircleElement();
    ~TSVGCircleElement() override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // As a block, the circle's box is (cx, cy, cx + r, cy + r).
    void CalcBlock(TFlow* Flow) override;
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    std::unique_ptr<TGPSolidBrush> B;
    std::unique_ptr<TGPPen> P;
};

// text: its first run is placed at x, y (unscaled) by the text-anchor, with y as its
// baseline, and turned about (x, y) by a rotation.
class TSVGTextElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void ParseAttribute(const QString& Name, const QString& Value) override;
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // Whether the point lies in DR, the first run's box as last painted.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;
    // Takes the font for the style from the surface's font cache when it changed, and
    // gives it the text colour with the element's opacity.
    void RefreshFont();

    TTextAnchor Anchor = taStart;
    TGPHtmlFont* Font = nullptr; // the cache owns it
    TRect DR; // in the frame of the svg's content box
};
