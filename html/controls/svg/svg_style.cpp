#include "html/controls/svg/svg_style.h"

#include "html/controls/svg/svg_shapes.h"
#include "html/engine/document/document.h"

#include <algorithm>
#include <cmath>

namespace {

bool SameSingle(float a, float b)
{
    return std::fabs(a - b) < 1e-5f;
}

} // namespace

QString SVGDefaultFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

void ReadOpacity(const TCSSToken* T, float& Value)
{
    if (!T || (T->CType != ctNumber && T->CType != ctPercentage))
        return;
    float v = T->AsFloat;
    if (T->CType == ctPercentage)
        v /= 100;
    if (std::isnan(v))
        return;
    Value = std::clamp(v, 0.0f, 1.0f);
}

TSVGElementStyle::TSVGElementStyle()
{
    StrokeWidth.Style = this; // no percentage base: a percentage width is 0 pixels
}

std::unique_ptr<TElementStyle> TSVGElementStyle::NewStyle() const
{
    return std::make_unique<TSVGElementStyle>();
}

void TSVGElementStyle::SetProperty(const TCSSToken& Prop, TCSSTokenSequence& TS)
{
    TElementStyle::SetProperty(Prop, TS);
    if (!TS.T)
        return;
    const QString& name = Prop.Name;
    if (name == u"fill") {
        TS.ReadColor(Fill);
        // Text is painted in its fill colour, as shapes are; its runs share this style.
        if (Fill != 0 && Fill != SVGNoColor && dynamic_cast<TSVGTextElement*>(Element()))
            SetTextColor(Fill);
    } else if (name == u"stroke")
        TS.ReadColor(Stroke);
    else if (name == u"stroke-width")
        StrokeWidth.Decode(TS);
    else if (name == u"fill-opacity")
        ReadOpacity(TS.T, FillOpacity);
    else if (name == u"stroke-opacity")
        ReadOpacity(TS.T, StrokeOpacity);
    else if (name == u"opacity" && TS.T->CType == ctPercentage)
        ReadOpacity(TS.T, fOpacity); // the engine's setter takes plain numbers only
}

void TSVGElementStyle::BindMeasures()
{
    TElementStyle::BindMeasures();
    StrokeWidth.Style = this;
    StrokeWidth.Reset();
}

bool TSVGElementStyle::SameStyle(const TElementStyle& Other, bool LayoutPart) const
{
    if (!TElementStyle::SameStyle(Other, LayoutPart))
        return false;
    const auto* o = dynamic_cast<const TSVGElementStyle*>(&Other);
    if (!o)
        return true;
    return Fill == o->Fill && Stroke == o->Stroke && SameSingle(FillOpacity, o->FillOpacity)
           && SameSingle(StrokeWidth.fValue, o->StrokeWidth.fValue)
           && SameSingle(StrokeOpacity, o->StrokeOpacity);
}

void TSVGElementStyle::Assign(const TElementStyle& s)
{
    TElementStyle::Assign(s);
    const auto* o = dynamic_cast<const TSVGElementStyle*>(&s);
    if (!o)
        return;
    Fill = o->Fill;
    Stroke = o->Stroke;
    StrokeWidth.AssignValue(o->StrokeWidth); // the copy stays this style's
    StrokeOpacity = o->StrokeOpacity;
    FillOpacity = o->FillOpacity;
}

void TSVGElementStyle::inherit(const TElementStyle& s)
{
    TElementStyle::inherit(s);
    WhiteSpace = wsNowrap;
    // Text that no rule gives a family of its own (it would get the document's) is drawn
    // in one family the project installs, so that where its glyphs land does not depend
    // on which other fonts a machine has to stand in for the document's.
    if (dynamic_cast<TSVGTextElement*>(Element())) {
        const TElement* doc = Element()->Document();
        const TElementStyle* docStyle = doc ? doc->Style() : nullptr;
        if (docStyle && FontName == docStyle->FontName)
            FontName = SVGDefaultFontFamily();
    }
    if (const auto* o = dynamic_cast<const TSVGElementStyle*>(&s)) {
        FillOpacity = o->FillOpacity;
        StrokeOpacity = o->StrokeOpacity;
    }
}
