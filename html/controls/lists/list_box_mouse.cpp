// The mouse on the HTML list box: routed to the item documents in client coordinates,
// and their link events turned into the box's, with link titles as hints.
#include "html/controls/common/hint_pos.h"
#include "html/controls/lists/ht_list_box.h"

#include <QWidget>

void THtListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TListBox::MouseDown(Button, Shift, X, Y);
    const int32_t index = ItemAtPos({X, Y}, true);
    if (THtDocument* doc = index >= 0 ? GetItemDoc(index) : nullptr)
        doc->OnMouseDown(X, Y, true);
}

void THtListBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TListBox::MouseUp(Button, Shift, X, Y);
    const int32_t index = ItemAtPos({X, Y}, true);
    if (THtDocument* doc = index >= 0 ? GetItemDoc(index) : nullptr)
        doc->OnMouseDown(X, Y, false);
}

// The document the mouse leaves gets a move to a point outside its page before another
// gets the pointer, so its hover ends first. The handlers of either move may change the
// items: the item under the pointer is looked up after the leave, and the document that
// took the move is kept only while the box still has it.
void THtListBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TListBox::MouseMove(Shift, X, Y);
    if (!Activated)
        return;
    int32_t index = ItemAtPos({X, Y}, true);
    if (THtDocument* last = LastMouseDoc; last && (index < 0 || ItemDoc(index) != last)) {
        LastMouseDoc = nullptr;
        last->OnMouseMove(-100, -100, TShiftState());
        index = ItemAtPos({X, Y}, true);
    }
    if (index < 0)
        return;
    THtDocument* doc = GetItemDoc(index);
    if (!doc)
        return;
    doc->OnMouseMove(X, Y, Shift);
    LastMouseDoc = OwnsDoc(doc) ? doc : nullptr;
}

void THtListBox::MouseLeave()
{
    TListBox::MouseLeave();
    if (THtDocument* last = LastMouseDoc) {
        LastMouseDoc = nullptr;
        last->OnMouseMove(-100, -100, TShiftState());
    }
}

void THtListBox::ItemDocClick(TElement* Sender)
{
    if (Sender->Tag() == u"a" && OnUrlClick)
        OnUrlClick(Sender);
}

QString THtListBox::ItemDocGetURL(THtDocument* Sender, const QString& Url, TElement* Element)
{
    if (OnGetURL)
        return OnGetURL(Sender, Url, Element);
    return HtGlobal().GetURL(Sender, Url, nullptr);
}

void THtListBox::ItemDocUrlEnter(TElement* Sender)
{
    if (OnURLEnter) {
        OnURLEnter(Sender);
        return;
    }
    const QString title = Sender->GetAttr(u"title");
    if (title.isEmpty())
        return;
    fHtHint->SetDescription(title);
    // The item's document is drawn in the item's rectangle: its positions are the box's.
    TPoint point;
    CalcHintPos(viewport(), Sender, Sender->AbsolutePosition(), point);
    fHtHint->ShowHint(point);
}

void THtListBox::ItemDocUrlExit(TElement* Sender)
{
    if (OnURLExit)
        OnURLExit(Sender);
    else if (fHtHint->ShowingHint())
        fHtHint->HideHint();
}
