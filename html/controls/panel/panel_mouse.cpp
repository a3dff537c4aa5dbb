// The mouse on the panel: routing to the document, touch scrolling, title hints, and the
// document's click and link events turned into the panel's.
#include "html/controls/panel/ht_panel.h"

#include "html/controls/common/input_state.h"

void THtPanel::MouseDown(TMouseButton, TShiftState, int32_t X, int32_t Y)
{
    MouseDownPos = {X, Y};
    if (fHtHint->ShowingHint())
        fHtHint->HideHint();
    setFocus(Qt::MouseFocusReason);
    if (fDoc)
        fDoc->OnMouseDown(X, Y, true);
}

void THtPanel::MouseUp(TMouseButton, TShiftState, int32_t X, int32_t Y)
{
    if (fDoc)
        fDoc->OnMouseDown(X, Y, false);
}

void THtPanel::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!fDoc)
        return;
    fDoc->OnMouseMove(X, Y, Shift);
    if (!HintElement && fHtHint->ShowingHint())
        fHtHint->HideHint();
    // The document may have gone with a handler of the move.
    if (!fDoc || !TouchScroll || fDoc->DragElement || fDoc->SizingElement || !Shift[ssLeft])
        return;
    if (X != MouseDownPos.X || Y != MouseDownPos.Y) {
        Scroll(MouseDownPos.X - X, MouseDownPos.Y - Y);
        MouseDownPos = {X, Y};
    }
}

void THtPanel::MouseLeave()
{
    if (fDoc)
        fDoc->OnMouseMove(-1000, -1000, TShiftState());
    if (fHtHint->ShowingHint())
        fHtHint->HideHint();
    HintElement = nullptr;
}

void THtPanel::DoUrlEnter(TElement* Sender)
{
    if (OnURLEnter)
        OnURLEnter(Sender);
}

void THtPanel::DoUrlExit(TElement* Sender)
{
    if (OnURLExit)
        OnURLExit(Sender);
}

void THtPanel::DoElementEnter(TElement* E)
{
    const QString title = E->GetAttr(u"title");
    if (title.isEmpty() || InputState().LeftButtonDown())
        return;
    fHtHint->SetDescription(title);
    fHtHint->OnGetURL = [this](THtDocument* Sender, const QString& Url, TElement* Element) {
        return DoGetURL(Sender, Url, Element);
    };
    THtDocument* doc = fDoc.get();
    const uint32_t generation = doc ? doc->TreeGeneration() : 0;
    fHtHint->ShowHint(InputState().CursorPos());
    // The hint's URL handler may have loaded another page: E went with the old one.
    if (fDoc.get() == doc && doc && doc->TreeGeneration() == generation)
        HintElement = E;
}

void THtPanel::DoElementExit(TElement* E)
{
    if (fHtHint->ShowingHint() && E == HintElement) {
        fHtHint->HideHint();
        HintElement = nullptr;
    }
}

void THtPanel::PanelDocClick(TElement* E)
{
    THtDocument* doc = fDoc.get();
    const uint32_t generation = doc ? doc->TreeGeneration() : 0;
    if (E->Tag() == u"a" && OnUrlClick) {
        OnUrlClick(E);
        // The link's handler may have loaded another page: E went with the old one.
        if (fDoc.get() != doc || (doc && doc->TreeGeneration() != generation))
            return;
    }
    if (OnElementClick)
        OnElementClick(E);
}

void THtPanel::DoSizeChanged(TElement*)
{
    UpdateScrollBars();
}
