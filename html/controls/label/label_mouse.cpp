// The mouse on the label: routed to the document in client coordinates, and the
// document's link events turned into the label's, with link titles as hints.
#include "html/controls/common/hint_pos.h"
#include "html/controls/label/ht_label.h"

void THtLabel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TLabel::MouseDown(Button, Shift, X, Y);
    if (fDoc)
        fDoc->OnMouseDown(X, Y, true);
}

void THtLabel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TLabel::MouseUp(Button, Shift, X, Y);
    if (fDoc)
        fDoc->OnMouseDown(X, Y, false);
}

void THtLabel::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TLabel::MouseMove(Shift, X, Y);
    if (fDoc)
        fDoc->OnMouseMove(X, Y, Shift);
}

// A move to a point outside the page clears the hover.
void THtLabel::MouseLeave()
{
    TLabel::MouseLeave();
    if (fDoc)
        fDoc->OnMouseMove(-100, -100, TShiftState());
}

void THtLabel::LabelDocClick(TElement* Sender)
{
    if (Sender->Tag() == u"a" && OnUrlClick)
        OnUrlClick(Sender);
}

void THtLabel::DoUrlEnter(TElement* Sender)
{
    if (OnURLEnter) {
        OnURLEnter(Sender);
        return;
    }
    const QString title = Sender->GetAttr(u"title");
    if (title.isEmpty())
        return;
    fHtHint->SetDescription(title);
    TPoint point;
    CalcHintPos(this, Sender, Sender->AbsolutePosition(), point);
    fHtHint->ShowHint(point);
}

void THtLabel::DoUrlExit(TElement* Sender)
{
    if (OnURLExit)
        OnURLExit(Sender);
    else if (fHtHint->ShowingHint())
        fHtHint->HideHint();
}
