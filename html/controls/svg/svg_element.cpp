#include "html/controls/svg/svg_element.h"

#include "html/markup/strings/string_parser.h"

THtmlNodeClass TSVGElement::NodeClass()
{
    return NodeClassOf<TSVGElement>("TSVGElement");
}

TRect ReadViewBox(const QString& Value)
{
    TStringParser SP(Value);
    int32_t v[4] = {0, 0, 0, 0};
    for (int32_t& n : v) {
        n = SP.ReadInt();
        // The fraction of a number is no part of the next one.
        if (SP.Current() == u'.') {
            SP.Skip(1);
            while (!SP.Empty() && SP.Current() >= u'0' && SP.Current() <= u'9')
                SP.Skip(1);
        }
    }
    TRect R;
    R.Left = v[0];
    R.Top = v[1];
    R.Right = v[2];
    R.Bottom = v[3];
    return R;
}

void TSVGElement::ParseAttribute(const QString& Name, const QString& Value)
{
    if (Name == u"viewbox")
        ViewBox = ReadViewBox(Value);
    else if (Name == u"shape-rendering" && Value == u"crispEdges")
        ShapeRendering = srCrispEdges;
    TElement::ParseAttribute(Name, Value);
}
