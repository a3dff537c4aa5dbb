/*
 * Asks for a box's children ahead of its layout loop in stages, object, then style and flow, then
 * child list, so that each stage reads pointers asked for earlier.
 */
#include "html/engine/layout/child_prefetch.h"

#include "html/engine/dom/element.h"
#include "html/markup/strings/prefetch.h"

namespace layout {

namespace {

constexpr int32_t ObjectsAhead = 3;
constexpr int32_t PointeesAhead = 2;

void PrefetchObject(const TElement* E)
{
    PrefetchBytes(E, TElement::PrefetchBytesOfObject);
}

} // namespace

TChildPrefetch::TChildPrefetch(const TElement& Parent) : fParent(Parent), fCount(Parent.Count())
{
    // Before(0) starts at object 3, style 2 and child list 1; the children below those are asked
    // for here.
    for (int32_t i = 0; i < ObjectsAhead && i < fCount; ++i)
        PrefetchObject(fParent.Element(i));
    for (int32_t i = 0; i < PointeesAhead && i < fCount; ++i)
        fParent.Element(i)->PrefetchForLayout();
    if (fCount > 0)
        fParent.Element(0)->PrefetchChildrenForLayout();
}

void TChildPrefetch::Before(int32_t Index) const
{
    if (Index + ObjectsAhead < fCount)
        PrefetchObject(fParent.Element(Index + ObjectsAhead));
    if (Index + PointeesAhead < fCount)
        fParent.Element(Index + PointeesAhead)->PrefetchForLayout();
    if (Index + 1 < fCount)
        fParent.Element(Index + 1)->PrefetchChildrenForLayout();
    // A lone grandchild's object was asked for earlier with the child list, so its style pointer
    // can be read now.
    const TElement& child = *fParent.Element(Index);
    if (child.Count() == 1)
        child.Element(0)->PrefetchForLayout();
}

} // namespace layout
