/*
 * Links a selector to its section before handing over ownership; deleting at an invalid index does
 * nothing.
 */
#include "html/markup/css_section.h"

void TCSSSection::AddSelector(std::unique_ptr<TCSSSelector> s)
{
    s->Section = this;
    Selectors.Add(std::move(s));
}

void TCSSSection::DeleteValue(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(Values.size()))
        Values.erase(Values.begin() + index);
}
