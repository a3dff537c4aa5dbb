/*
 * Keeps the matched lists of up to 16 elements, so that a later element that looks the same to
 * selectors can take them along with the context. Find comes first; when it answers null, the
 * lists matched for the element go to Add. Entries hold bare pointers to their sample elements,
 * which must stay alive and unchanged until Clear.
 */
#include "html/engine/cascade/shared_matches.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/dom/element.h"
#include "html/markup/nodes/html_attributes.h"

void TSharedMatches::Clear()
{
    fFilled.Reset(fEntries);
    fNext = 0;
    // Numbering restarts at 1, so a context from before Clear must not be used after it.
    fLastContext = 0;
    fTaken = 0;
}

bool TSharedMatches::Shareable(const THtStyleSheet* Styles)
{
    return Styles && !Styles->SiblingCombinators();
}

// Everything a selector reads of the element itself: the tag, the attributes (the id,
// the classes and those that conditions name) and the pseudo-classes.
bool TSharedMatches::SameToSelectors(const TElement& A, const TElement& B)
{
    if (A.SelectorTag() != B.SelectorTag() || A.SelectorPseudo() != B.SelectorPseudo())
        return false;
    const THtAttributes* a = A.Attributes();
    const THtAttributes* b = B.Attributes();
    const int32_t count = a ? a->Count() : 0;
    if (count != (b ? b->Count() : 0))
        return false;
    // Compared by position: the same attributes in another order count as different, which only
    // loses a chance to share.
    for (int32_t i = 0; i < count; ++i)
        if (a->Names(i) != b->Names(i) || a->GetValue(i) != b->GetValue(i))
            return false;
    return true;
}

const TSharedMatches::TLists* TSharedMatches::Find(const TElement& E, uint32_t ParentContext, uint32_t& Context)
{
    for (TEntry& e : fEntries) {
        if (e.ParentContext == ParentContext && e.Sample && SameToSelectors(*e.Sample, E)) {
            ++e.Taken;
            ++fTaken;
            Context = e.Context;
            // Points into the table: valid until Clear or until Add reuses the slot.
            return &e.Lists;
        }
    }
    return nullptr;
}

uint32_t TSharedMatches::Add(const TElement& E, uint32_t ParentContext, const TLists& Lists)
{
    const size_t victim = UntakenSlot(fEntries, fNext);
    TEntry& e = fEntries[victim];
    fFilled.Mark(victim);
    e.ParentContext = ParentContext;
    e.Context = NewContext();
    e.Sample = &E;
    e.Lists = Lists;
    e.Taken = 0;
    fNext = (victim + 1) % kEntries;
    return e.Context;
}
