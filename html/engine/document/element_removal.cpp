// Elements leaving the tree: freed at once, or marked and freed when the mouse routing
// that asked for it is over; what the document forgets of a freed element; documents
// that hosts let go of from inside an engine call.
#include "html/engine/document/document.h"
#include "html/engine/document/image_loader.h"

#include "html/engine/style/element_style.h"

#include <utility>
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
    // A layout or a paint walking the tree keeps it until it returns.
    if (DeferEdit(TPendingEdit::pkFree, E))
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

void THtDocument::ClearActive()
{
    for (TElement* e = this; e; e = e->NextElement())
        if (TElementStyle* S = e->Style(); S && S->CurrentPC[pcActive]) {
            S->ApplyPseudoClass(pcActive, false);
            SetChanged(true);
        }
}

void THtDocument::CutHost()
{
    OnClick = nullptr;
    OnRepaint = nullptr;
    OnURLEnter = nullptr;
    OnURLExit = nullptr;
    OnElementEnter = nullptr;
    OnElementExit = nullptr;
    BeforePaint = nullptr;
    OnSizeChanged = nullptr;
    OnGetUrl = nullptr;
    OnGetImage = nullptr;
    OnGetParam = nullptr;
    OnElementDragEnd = nullptr;
    OnElementResizeEnd = nullptr;
    AfterTableColumnMoved = nullptr;
    Control = nullptr;
    DestCanvas = nullptr;
    ParentDocument = nullptr;
}

void THtDocument::Release(std::unique_ptr<THtDocument> Doc)
{
    if (!Doc || !Doc->InEngineCall())
        return; // freed here and now
    THtDocument* d = Doc.release();
    d->fReleased = true;
    // The tree goes at once, so that the walks under way stop where they stand; while
    // a layout or a paint runs over it, it goes with the document instead.
    d->fPendingEdits.clear();
    d->fDeferredError = nullptr;
    if (!d->TreeLocked()) {
        d->ChildrenReplaced(d);
        std::lock_guard lock(d->Sc);
        d->Selection.Clear();
        d->PrintedTextMap.clear();
        d->fNodes.Clear();
        d->NeedRecalc = true;
    }
    // The image loader may be calling the host's image handler for it right now: it is
    // done with the document before the handlers are cut.
    if (ImageLoaderStarted())
        ImageLoader().Unsubscribe(d);
    d->CutHost();
}

void THtDocumentRelease::operator()(THtDocument* D) const
{
    THtDocument::Release(std::unique_ptr<THtDocument>(D));
}

bool THtDocument::DeferEdit(TPendingEdit::TKind Kind, TElement* Target, const QString& Html)
{
    if (!TreeLocked())
        return false;
    if (fReleased)
        return true; // the document goes when the call returns: nothing to change
    // A parse replaces the whole tree: what was asked before it would be lost with it.
    if (Kind == TPendingEdit::pkParse)
        fPendingEdits.clear();
    fPendingEdits.push_back(TPendingEdit{Kind, Target, Html});
    NeedRecalc = true;
    return true;
}

std::exception_ptr THtDocument::LeaveOutermostEntry()
{
    std::exception_ptr error = std::exchange(fDeferredError, nullptr);
    if (!fReleased && !fPendingEdits.empty()) {
        // The changes' own entries end inside this one and do not come back here.
        ++fEntryDepth;
        while (!fReleased && !fPendingEdits.empty()) {
            // One at a time: a change may free the target of a later one, which then
            // leaves the queue (ElementFreed).
            TPendingEdit edit = std::move(fPendingEdits.front());
            fPendingEdits.erase(fPendingEdits.begin());
            try {
                switch (edit.Kind) {
                case TPendingEdit::pkParse:
                    Parse(edit.Html);
                    break;
                case TPendingEdit::pkInnerHTML:
                    edit.Target->SetInnerHTML(edit.Html);
                    break;
                case TPendingEdit::pkFree:
                    FreeElement(edit.Target);
                    break;
                }
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        if (!fReleased) {
            try {
                Repaint();
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        --fEntryDepth;
    }
    if (fReleased) {
        // Nobody is left to hear of an error of a document the host let go.
        delete this;
        return nullptr;
    }
    return error;
}

THtDocument::TEntryScope::~TEntryScope()
{
    if (fClosed)
        return;
    THtDocument* d = fDoc;
    if (--d->fEntryDepth > 0)
        return;
    if (std::exception_ptr error = d->LeaveOutermostEntry())
        d->fDeferredError = error; // LeaveOutermostEntry answers none for a freed document
}

void THtDocument::TEntryScope::Close()
{
    if (fClosed)
        return;
    fClosed = true;
    THtDocument* d = fDoc;
    if (--d->fEntryDepth > 0)
        return;
    if (std::exception_ptr error = d->LeaveOutermostEntry())
        std::rethrow_exception(error);
}
