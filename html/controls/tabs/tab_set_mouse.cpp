// The mouse over the tab set: the tab it enters gets one move, the tab it leaves a move
// off its page, and the entered tab's title shows as a hint.
#include "html/controls/tabs/ht_tab_set.h"
#include "html/controls/tabs/title_hint.h"

void THtTabSet::LeaveLastTab()
{
    if (THtDocument* doc = ExistingTabDoc(LastMouseTab))
        doc->OnMouseMove(-100, -100, TShiftState());
    if (fBHint->ShowingHint())
        fBHint->HideHint();
}

// The document gets the client point as it is: it subtracts the origin it was drawn at.
void THtTabSet::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TTabSet::MouseMove(Shift, X, Y);
    const int32_t Index = ItemAtPos(TPoint{X, Y});
    if (Index == LastMouseTab)
        return;
    if (LastMouseTab >= 0)
        LeaveLastTab();
    if (Index >= 0) {
        const TRect R = ItemRect(Index);
        if (THtDocument* doc = GetTabDoc(Index)) {
            // The document stays for the title hint whatever the move's handlers do.
            THtDocument::TEntryScope keep(doc);
            doc->OnMouseMove(X, Y, Shift);
            update();
            ShowItemTitleHint(*fBHint, doc, this, R, Styles(), OnGetURL);
            keep.Close();
        }
    }
    LastMouseTab = Index;
}

void THtTabSet::MouseLeave()
{
    TTabSet::MouseLeave();
    if (LastMouseTab < 0)
        return;
    LeaveLastTab();
    LastMouseTab = -1;
}
