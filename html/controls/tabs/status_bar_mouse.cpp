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
    if (!panel || !panel->Doc())
        return false;
    panel->Doc()->OnMouseMove(-100, -100, TShiftState());
    return panel->TakeRepaintRequest() || panel->Doc()->NeedRepaint;
}

void THtStatusBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TStatusBar::MouseMove(Shift, X, Y);
    const int32_t Index = PanelAtX(X);
    THtStatusPanel* panel = HtPanel(Index);
    if (Index == LastMouseTab) {
        if (!panel)
            return;
        THtDocument* doc = panel->GetDoc();
        doc->OnMouseMove(X, Y, Shift);
        if (panel->TakeRepaintRequest() || doc->NeedRepaint)
            Invalidate();
        return;
    }
    LeaveLastPanel();
    if (fBHint->ShowingHint())
        fBHint->HideHint();
    if (panel) {
        THtDocument* doc = panel->GetDoc();
        doc->OnMouseMove(X, Y, Shift);
        panel->TakeRepaintRequest();
        Invalidate();
        ShowItemTitleHint(*fBHint, doc, this, GetPanelRect(Index), Styles(), OnGetURL);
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
