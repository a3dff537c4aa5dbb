// The mouse over the status bar, routed to the document of the panel under it in client
// coordinates (each document subtracts the origin it was drawn at).
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tabs/title_hint.h"

void THtStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TStatusBar::MouseDown(Button, Shift, X, Y);
    if (THtStatusPanel* panel = HtPanel(PanelAtX(X)))
        panel->GetDoc()->OnMouseDown(X, Y, true);
}

void THtStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TStatusBar::MouseUp(Button, Shift, X, Y);
    if (THtStatusPanel* panel = HtPanel(PanelAtX(X)))
        panel->GetDoc()->OnMouseDown(X, Y, false);
}

bool THtStatusBar::LeaveLastPanel()
{
    THtStatusPanel* panel = HtPanel(LastMouseTab);
    THtDocument* doc = panel ? panel->Doc() : nullptr;
    if (!doc)
        return false;
    doc->OnMouseMove(-100, -100, TShiftState());
    return TakePanelRepaint(LastMouseTab, doc);
}

bool THtStatusBar::TakePanelRepaint(int32_t Index, const THtDocument* Doc)
{
    // A handler of the move may have changed the panels, this one's document with them.
    THtStatusPanel* panel = HtPanel(Index);
    if (!panel || panel->Doc() != Doc)
        return true;
    return panel->TakeRepaintRequest() || panel->Doc()->NeedRepaint;
}

void THtStatusBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TStatusBar::MouseMove(Shift, X, Y);
    int32_t Index = PanelAtX(X);
    if (Index == LastMouseTab) {
        THtStatusPanel* panel = HtPanel(Index);
        if (!panel)
            return;
        THtDocument* doc = panel->GetDoc();
        doc->OnMouseMove(X, Y, Shift);
        if (TakePanelRepaint(Index, doc))
            Invalidate();
        return;
    }
    LeaveLastPanel();
    if (fBHint->ShowingHint())
        fBHint->HideHint();
    Index = PanelAtX(X);
    if (THtStatusPanel* panel = HtPanel(Index)) {
        THtDocument* doc = panel->GetDoc();
        // The document stays for the title hint whatever the move's handlers do.
        THtDocument::TEntryScope keep(doc);
        doc->OnMouseMove(X, Y, Shift);
        TakePanelRepaint(Index, doc);
        Invalidate();
        ShowItemTitleHint(*fBHint, doc, this, GetPanelRect(Index), Styles(), OnGetURL);
        keep.Close();
    }
    LastMouseTab = Index;
}

void THtStatusBar::MouseLeave()
{
    TStatusBar::MouseLeave();
    if (LeaveLastPanel())
        Invalidate();
    LastMouseTab = -1;
    if (fBHint->ShowingHint())
        fBHint->HideHint();
}
