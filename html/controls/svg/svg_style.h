#pragma once

#include "html/engine/style/element_style.h"

#include <QString>
#include <cstdint>
#include <memory>

// The colour value that means "none": a shape paints nothing of that kind.
inline constexpr uint32_t SVGNoColor = 0x1FFFFFFF;

// The computed style of an SVG shape: the engine's style plus the paint properties.
// Fill, stroke and the stroke width belong to the shape that declares them (a shape
// paints only the colours its rules or attributes give it); the two opacities pass
// from parent to child like the text colour.
class TSVGElementStyle : public TElementStyle
{
public:
    TSVGElementStyle();

    std::unique_ptr<TElementStyle> NewStyle() const override;
    void SetProperty(const TCSSToken& Prop, TCSSTokenSequence& TS) override;
    void BindMeasures() override;
    // Against a plain style only the engine's part is compared (and copied by Assign).
    bool SameStyle(const TElementStyle& Other, bool LayoutPart) const override;
    void Assign(const TElementStyle& s) override;
    void inherit(const TElementStyle& s) override;

    uint32_t Fill = 0;   // 0 until set, SVGNoColor for none
    uint32_t Stroke = 0; // likewise
    TMeasure StrokeWidth;
    float StrokeOpacity = 1;
    float FillOpacity = 1;
};

// The family of SVG text that no rule gives a family (fonts-dejavu-core).
QString SVGDefaultFontFamily();

// An opacity token: a number as it is, a percentage as its share of 100, held to
// 0..1. Anything else (or a value that is no number) leaves Value as it was.
void ReadOpacity(const TCSSToken* T, float& Value);
