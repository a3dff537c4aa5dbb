/*
 * Hands out the listed child nodes as elements through an unchecked cast.
 */
#include "html/engine/dom/element_list.h"

#include "html/engine/dom/element.h"

TElement* TElementList::GetElement(int32_t Index) const
{
    return static_cast<TElement*>(GetNode(Index));
}
