/*
 * Answers selection queries by comparing the end elements' document-order indexes, whichever end
 * comes first.
 */
#include "html/engine/document/doc_selection.h"

#include "html/engine/dom/element.h"

#include <algorithm>

void TDocSelection::Clear()
{
    // The positions keep their values, since Empty() looks only at the elements.
    StartElement = nullptr;
    EndElement = nullptr;
}

bool TDocSelection::InSelection(const TElement* E) const
{
    if (Empty() || !E)
        return false;
    const auto [low, high] = std::minmax(StartElement->Index, EndElement->Index);
    return E->Index >= low && E->Index <= high;
}

bool TDocSelection::Inverted() const
{
    if (Empty())
        return false;
    // Positions decide only within one run: 7 to 3 is inverted.
    return EndElement->Index < StartElement->Index || (StartElement == EndElement && StartPos > EndPos);
}
