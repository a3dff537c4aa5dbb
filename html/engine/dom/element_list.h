#pragma once

#include "html/markup/nodes/html_node.h"

#include <cstdint>

class TElement;

// The children of an element. Every child an element adds is itself an element, so the
// list hands them out as such. It is the node's own list seen as an element's: it adds
// no field, so TElement::Elements() casts the list the node holds.
class TElementList : public THTMLNodeList
{
public:
    // The child at Index; raises the list index error outside 0..Count-1.
    TElement* GetElement(int32_t Index) const;
    TElement* Elements(int32_t Index) const { return GetElement(Index); }
};
static_assert(sizeof(TElementList) == sizeof(THTMLNodeList));
