#pragma once

#include "html/controls/svg/svg_base_element.h"

// The simple shapes of the SVG family and what their attributes set. Their geometry
// and painting come with the svg element's layout.

// g: a group of shapes.
class TSVGGElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
};

// rect: x and y are its position, rx and ry its corner radii in user units.
class TSVGRectElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void ParseAttribute(const QString& Name, const QString& Value) override;

    float rx = 0;
    float ry = 0;
};

// circle: cx and cy are its centre (Left and Top), r its radius (Width).
class TSVGCircleElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void ParseAttribute(const QString& Name, const QString& Value) override;
};

// text: its first run is placed at x, y by the text-anchor.
class TSVGTextElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    void ParseAttribute(const QString& Name, const QString& Value) override;

    TTextAnchor Anchor = taStart;
};
