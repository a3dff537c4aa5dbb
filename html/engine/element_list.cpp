/*
 * Returns nodes downcast without a check, so each must be a TElement.
 */
#include "html/engine/element_list.h"

#include "html/engine/element.h"

TElement* TElementList::GetElement(int32_t Index) const
{
    return static_cast<TElement*>(GetNode(Index));
}
