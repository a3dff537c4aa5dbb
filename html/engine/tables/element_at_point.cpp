/*
 * Walks the subtree once in document order, keeping a single best match that later elements can
 * replace.
 */
#include "html/engine/tables/element_at_point.h"

#include "html/engine/dom/element.h"

TElement* ElementAtPoint(TElement* Root, int32_t X, int32_t Y, QStringView Tag, QStringView CSSClass)
{
    TElement* found = nullptr;
    const TElement* end = Root ? Root->Last()->NextElement() : nullptr;
    for (TElement* e = Root; e && e != end; e = e->NextElement()) {
        if ((!Tag.isEmpty() && e->Tag() != Tag) || (!CSSClass.isEmpty() && !e->HasClass(CSSClass)))
            continue;
        if (!e->HitTest(X, Y, false))
            continue;
        const int32_t z = e->Style() ? e->Style()->ZIndex : 0;
        // Equality lets the later element win: z-indexes 2, 5, 5 yield the third, and a missing
        // style counts as 0.
        if (!found || z >= (found->Style() ? found->Style()->ZIndex : 0))
            found = e;
    }
    return found;
}
