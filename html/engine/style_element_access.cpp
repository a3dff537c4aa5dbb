#include "html/engine/style_element_access.h"

// TODO(element): answer through TElement and THtDocument once they exist on this branch.

namespace style_access {

TElement* Parent(const TElement*)
{
    return nullptr;
}

TElementStyle* StyleOf(const TElement*)
{
    return nullptr;
}

TElement* Container(const TElement*)
{
    return nullptr;
}

TElement* PositionedAncestor(const TElement*)
{
    return nullptr;
}

TElement* Document(const TElement*)
{
    return nullptr;
}

int32_t InnerWidth(const TElement*)
{
    return 0;
}

int32_t InnerHeight(const TElement*)
{
    return 0;
}

TSurface* Surface(const TElement*)
{
    return nullptr;
}

TRect DrawRect(const TElement*)
{
    return {};
}

int32_t Page(const TElement*)
{
    return 0;
}

QString Attribute(const TElement*, const QString&)
{
    return {};
}

void SetContent(TElement*, const QString&) {}

void ForEachChild(const TElement*, const std::function<void(TElement*)>&) {}

} // namespace style_access
