#pragma once

#include <cstdint>

class TElement;

// The drop of a group tag at the end of its drag: Tag is an element whose class is
// exactly "group-tag", and (X, Y) a document point. Dropped on a header cell (th), the
// cell's table ungroups the column named by the tag's "field" attribute, moving it to the
// cell's column, and the tag leaves the tree once the mouse routing is over
// (THtDocument::RemoveDeferredElements). True when the drop ungrouped a table; anything
// else leaves everything as it was.
//
// The element's drag end calls it for every element it ends a drag of.
bool DropGroupTag(TElement* Tag, int32_t X, int32_t Y);
