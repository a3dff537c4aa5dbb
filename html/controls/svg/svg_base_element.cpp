/*
 * Gives SVG elements their shared behaviour: an SVG style, a place in the tree, scaling,
 * attributes, hit testing and the start of drawing. UpdateContainer stores the nearest enclosing
 * TSVGElement, or the document if there is none. The ratios come from that container, and both the
 * coordinate helpers and HitTest scale by them. Attributes reach the drawing through the style,
 * which BeginShapeDraw hands to the shape together with the surface.
 */
#include "html/controls/svg/svg_base_element.h"

#include "html/controls/svg/svg_shapes.h"
#include "html/controls/svg/svg_style.h"
#include "html/engine/document/document.h"
#include "html/engine/paint/box_decorations.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::unique_ptr<TElementStyle> NewSVGStyle()
{
    return std::make_unique<TSVGElementStyle>();
}

} // namespace

int32_t SVGRound(double x)
{
    // Clamping lets NaN through, and converting NaN or an out-of-range double to an integer is
    // undefined, so both are dealt with before the cast.
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(RoundHalfEven(std::clamp(x, lo, hi)));
}

// The style is made here, not by the base constructor, so that it is the SVG style.
TSVGBaseElement::TSVGBaseElement() : TElement(TDeferStyle{})
{
    CreateStyle();
}

// An SVG parent that is not a group is taken as a shape left unclosed, and E moves up to become
// its sibling. Groups keep their children, and an element without a parent stays put.
void CloseOpenShape(TElement& E)
{
    TElement* parent = E.Parent();
    if (!dynamic_cast<TSVGBaseElement*>(parent) || dynamic_cast<TSVGGElement*>(parent))
        return;
    if (TElement* target = parent->Parent())
        E.MoveUnder(target);
}

void TSVGBaseElement::InternalParse(THtmlParser& HP, QString& CloseTag)
{
    // Comes before the base parse so that the element's own content is read with the element
    // already in its final place.
    CloseOpenShape(*this);
    TElement::InternalParse(HP, CloseTag);
}

TElementStyleClass TSVGBaseElement::ElementStyleClass() const
{
    return &NewSVGStyle;
}

void TSVGBaseElement::UpdateContainer()
{
    TElement* container = nullptr;
    for (TElement* e = Parent(); e && !container; e = e->Parent())
        if (dynamic_cast<TSVGElement*>(e))
            container = e;
    if (!container)
        container = Document();
    // The style is bound again only when the container has really changed.
    if (container == Container)
        return;
    Container = container;
    BindStyle();
}

// Null when Container is unset or is the document; the ratios then fall back to 1 and shape
// rendering to srDefault.
TSVGElement* TSVGBaseElement::SVGContainer() const
{
    return dynamic_cast<TSVGElement*>(Container);
}

double TSVGBaseElement::VXRatio() const
{
    const TSVGElement* svg = SVGContainer();
    return svg ? svg->VXRatio : 1.0;
}

double TSVGBaseElement::VYRatio() const
{
    const TSVGElement* svg = SVGContainer();
    return svg ? svg->VYRatio : 1.0;
}

TSVGShapeRendering TSVGBaseElement::ShapeRendering() const
{
    const TSVGElement* svg = SVGContainer();
    return svg ? svg->ShapeRendering : srDefault;
}

// Scales the distance from the element's left edge, not the coordinate itself: with the edge at
// 100 and a ratio of 2, 130 becomes 160.
int32_t TSVGBaseElement::XX(int32_t x) const
{
    const int32_t origin = SurfaceLeft();
    return SVGRound(origin + SVGRound((double(x) - origin) * VXRatio()));
}

int32_t TSVGBaseElement::YY(int32_t y) const
{
    const int32_t origin = SurfaceTop();
    return SVGRound(origin + SVGRound((double(y) - origin) * VYRatio()));
}

// A length has no origin, so it is only multiplied.
int32_t TSVGBaseElement::WW(int32_t w) const
{
    return SVGRound(w * VXRatio());
}

int32_t TSVGBaseElement::HH(int32_t h) const
{
    return SVGRound(h * VYRatio());
}

void TSVGBaseElement::ParseAttribute(const QString& Name, const QString& Value)
{
    // Names are matched exactly, in lower case. Most become a CSS declaration, closed by a
    // semicolon so that another can follow; x and y are parsed straight into the style's lengths,
    // and only if there is a style.
    TElement::ParseAttribute(Name, Value);
    if (Name == u"fill")
        AddCSS(QStringLiteral("fill: ") + Value + u';');
    else if (Name == u"stroke")
        AddCSS(QStringLiteral("stroke: ") + Value + u';');
    else if (Name == u"stroke-width")
        AddCSS(QStringLiteral("stroke-width:") + Value + u';');
    else if (Name == u"fill-opacity")
        AddCSS(QStringLiteral("fill-opacity:") + Value + u';');
    else if (Name == u"stroke-opacity")
        AddCSS(QStringLiteral("stroke-opacity:") + Value + u';');
    else if (Name == u"transform")
        AddCSS(QStringLiteral("transform:") + Value + u';');
    else if (Name == u"x" && fStyle)
        fStyle->NeedLengths().Left.Parse(Value);
    else if (Name == u"y" && fStyle)
        fStyle->NeedLengths().Top.Parse(Value);
    else if (Name == u"opacity")
        AddCSS(QStringLiteral("opacity:") + Value + u';');
}

bool TSVGBaseElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    const int32_t left = RealLeft(), top = RealTop();
    // Undoes the scaling about the element's real corner: with left at 100 and a ratio of 2, a
    // click at 160 is tested at 130. A zero ratio gives infinity or NaN, which SVGRound turns into
    // a limit or 0.
    const int32_t x = SVGRound(left + double(SVGRound((double(X) - left) / VXRatio())));
    const int32_t y = SVGRound(top + double(SVGRound((double(Y) - top) / VYRatio())));
    return TElement::HitTest(x, y, false);
}

TSVGBaseElement::TShapePaint TSVGBaseElement::BeginShapeDraw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    // A shape is never split between pages: whatever the pass, it is done with.
    Flags.set(efCompletelyDrawn);
    const auto* S = dynamic_cast<const TSVGElementStyle*>(fStyle);
    // An empty result tells the caller to draw nothing: no SVG style, a pass for another z-index,
    // or display none.
    if (!S || ZIndex != S->ZIndex || S->Display() == dsNone)
        return {};
    // The base draws first, so that the shape lands on top of it.
    TElement::Draw(Canvas, Flow, ZIndex);
    Flags.set(efDrawed);
    // Set again so that it holds whatever the base Draw did to the flags.
    Flags.set(efCompletelyDrawn);
    TSurface* surface = PaintSurface(*this);
    return surface ? TShapePaint{S, surface} : TShapePaint{};
}
