#pragma once

#include "html/controls/svg/svg_element.h"

#include <QString>
#include <cstdint>

class TSVGElementStyle;
class TSurface;

// The base of the SVG shapes. A shape's container is its nearest svg ancestor (else the
// document): its user coordinates count from that svg's content box and are scaled by
// its ratios. Presentation attributes become declarations of the shape's own sheet at
// the weight of the style attribute, so they outweigh every style-sheet rule.
class TSVGBaseElement : public TElement
{
public:
    TSVGBaseElement();

    void UpdateContainer() override;
    // An unclosed shape before this element ends here (see CloseOpenShape).
    void InternalParse(THtmlParser& HP, QString& CloseTag) override;
    TElementStyleClass ElementStyleClass() const override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // The point unscaled about the shape's origin, then the ordinary box test.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;

    // Surface positions and sizes of user coordinates: positions are scaled about the
    // origin (SurfaceLeft, SurfaceTop), sizes by the ratios; rounded halves to even.
    int32_t XX(int32_t x) const;
    int32_t YY(int32_t y) const;
    int32_t WW(int32_t w) const;
    int32_t HH(int32_t h) const;

    // The container's scale and shape-rendering; a shape outside any svg is unscaled.
    TSVGElement* SVGContainer() const;
    double VXRatio() const;
    double VYRatio() const;
    TSVGShapeRendering ShapeRendering() const;

protected:
    // What a shape does before it paints itself: marks itself done with the pass (a
    // shape is never split between pages), draws what the base draws and answers the
    // style and the surface to paint with; null when the shape is not on this z-layer,
    // not displayed, or there is nothing to paint on.
    struct TShapePaint {
        const TSVGElementStyle* Style = nullptr;
        TSurface* Surface = nullptr;
    };
    TShapePaint BeginShapeDraw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
};

// Authors leave shapes unclosed ("<path d='...'>" followed by the next shape): an
// element of the SVG family whose parent is a shape other than a group goes beside
// that shape instead of into it, where it would never be drawn.
void CloseOpenShape(TElement& E);

// x rounded to the nearest whole number, halves to even, held to the Integer range
// (not-a-number gives 0).
int32_t SVGRound(double x);
