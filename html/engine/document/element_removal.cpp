// Elements leaving the tree: freed at once, or marked and freed when the mouse routing
// that asked for it is over.
#include "html/engine/document/document.h"

#include <vector>

namespace {

bool Inside(const TElement* E, const TElement* Subtree)
{
    return E && (E == Subtree || E->HasAsParent(Subtree));
}

} // namespace

void THtDocument::FreeElement(TElement* E)
{
    TElement* parent = E ? E->Parent() : nullptr;
    if (!parent || E == this)
        return;
    // Not while an animation step moves values of the subtree.
    std::lock_guard lock(Sc);
    if (Inside(DragElement, E))
        DragElement = nullptr;
    if (Inside(SizingElement, E))
        SizingElement = nullptr;
    if (Inside(BodyElement, E))
        BodyElement = nullptr;
    if (Inside(Selection.StartElement, E) || Inside(Selection.EndElement, E))
        Selection.Clear();
    std::erase_if(RunningElements, [E](const TElement* R) { return Inside(R, E); });
    parent->Nodes()->Remove(E);
    delete E;
    SetChanged(true);
    NeedRecalc = true;
    NeedRepaint = true;
}

void THtDocument::RemoveAfterMousePass(TElement* E)
{
    if (!E || E == this)
        return;
    E->SetFlag(efRemoveAfterMousePass, true);
    fRemovalsPending = true;
}

void THtDocument::RemoveDeferredElements()
{
    if (!fRemovalsPending)
        return;
    fRemovalsPending = false;
    // Collected first, outermost only: freeing changes the tree being walked.
    std::vector<TElement*> marked;
    for (TElement* e = NextElement(); e;) {
        if (e->Flags[efRemoveAfterMousePass]) {
            marked.push_back(e);
            e = e->Last()->NextElement();
        } else {
            e = e->NextElement();
        }
    }
    for (TElement* e : marked)
        FreeElement(e);
}
