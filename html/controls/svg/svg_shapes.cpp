/*
 * Turns the attributes of the simple shapes into style lengths or fields of the element. Each
 * ParseAttribute lets the base class see the attribute first and then picks out its own names.
 * Positions and the circle's radius go into the style, where rules can set the same lengths;
 * corner radii and the text anchor stay in the element.
 */
#include "html/controls/svg/svg_shapes.h"

#include "html/markup/strings/text_routines.h"

THtmlNodeClass TSVGGElement::NodeClass()
{
    return NodeClassOf<TSVGGElement>("TSVGGElement");
}

THtmlNodeClass TSVGRectElement::NodeClass()
{
    return NodeClassOf<TSVGRectElement>("TSVGRectElement");
}

void TSVGRectElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Name, Value);
    // Without a style x and y are dropped, while rx and ry are still read, being fields of the
    // element.
    if (Name == u"x" && fStyle)
        fStyle->NeedLengths().Left.Parse(Value);
    else if (Name == u"y" && fStyle)
        fStyle->NeedLengths().Top.Parse(Value);
    else if (Name == u"rx")
        rx = TextToFloatAnySeparator(Value);
    else if (Name == u"ry")
        ry = TextToFloatAnySeparator(Value);
}

THtmlNodeClass TSVGCircleElement::NodeClass()
{
    return NodeClassOf<TSVGCircleElement>("TSVGCircleElement");
}

void TSVGCircleElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Name, Value);
    if (!fStyle)
        return;
    if (Name == u"cx")
        fStyle->NeedLengths().Left.Parse(Value);
    else if (Name == u"cy")
        fStyle->NeedLengths().Top.Parse(Value);
    else if (Name == u"r")
        fStyle->Width.Parse(Value);
}

THtmlNodeClass TSVGTextElement::NodeClass()
{
    return NodeClassOf<TSVGTextElement>("TSVGTextElement");
}

void TSVGTextElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Name, Value);
    if (Name != u"text-anchor")
        return;
    if (Value == u"end")
        Anchor = taEnd;
    else if (Value == u"middle")
        Anchor = taMiddle;
}
