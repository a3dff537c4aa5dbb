#pragma once

// The facts a style reads from its element and the element's tree: relatives, box
// sizes, the document's surface, drawing rectangle and page. Every function accepts a
// null element and then answers null, 0 or an empty value.

#include "platform/geometry.h"

#include <QString>
#include <cstdint>
#include <functional>

class TElement;
class TElementStyle;
class TSurface;

namespace style_access {

TElement* Parent(const TElement* E);
TElementStyle* StyleOf(const TElement* E);
TElement* Container(const TElement* E);
TElement* PositionedAncestor(const TElement* E);
TElement* Document(const TElement* E);
int32_t InnerWidth(const TElement* E);
int32_t InnerHeight(const TElement* E);
TSurface* Surface(const TElement* E);
TRect DrawRect(const TElement* E);
// The index of the page being produced (0 for the first page and on screen).
int32_t Page(const TElement* E);
QString Attribute(const TElement* E, const QString& Name);
void SetContent(TElement* E, const QString& Value);
void ForEachChild(const TElement* E, const std::function<void(TElement*)>& f);

} // namespace style_access
