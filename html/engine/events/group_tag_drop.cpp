// Where a group tag's drag ends.
#include "html/engine/dom/element.h"

void TElement::DropGroupTag(int32_t X, int32_t Y)
{
}
