/*
 * Hands the engine's registry one pair for each SVG tag, its name and the node class that its
 * element type returns from NodeClass; an element type added here needs that static method too.
 */
#include "html/controls/svg/svg_registry.h"

#include "html/controls/svg/svg_image_element.h"
#include "html/controls/svg/svg_path_element.h"
#include "html/controls/svg/svg_shapes.h"
#include "html/engine/dom/engine_registry.h"

void RegisterSVGElements()
{
    RegisterElementClass(QStringLiteral("svg"), TSVGElement::NodeClass());
    RegisterElementClass(QStringLiteral("g"), TSVGGElement::NodeClass());
    RegisterElementClass(QStringLiteral("rect"), TSVGRectElement::NodeClass());
    RegisterElementClass(QStringLiteral("path"), TSVGPathElement::NodeClass());
    RegisterElementClass(QStringLiteral("circle"), TSVGCircleElement::NodeClass());
    RegisterElementClass(QStringLiteral("text"), TSVGTextElement::NodeClass());
    RegisterElementClass(QStringLiteral("image"), TSVGImageElement::NodeClass());
}
