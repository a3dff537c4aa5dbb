// The status bar's panels: made as HTML panels, placed side by side and drawn.
#include "html/controls/tabs/ht_status_bar.h"

#include "html/engine/dom/element.h"
#include "html/engine/style/element_style.h"

THtStatusBar::THtStatusBar(TComponent* AOwner, QWidget* Parent)
    : TStatusBar(AOwner, Parent), fBHint(std::make_unique<THtBalloonHint>())
{
    SetClassName(QStringLiteral("THtStatusBar"));
}

THtStatusBar::~THtStatusBar()
{
    MarkDestroying();
    fBHint.reset();
    ClearPanels();
}

std::unique_ptr<TStatusPanel> THtStatusBar::CreatePanel()
{
    return std::make_unique<THtStatusPanel>(*this);
}

int32_t THtStatusBar::PanelAtX(int32_t X) const
{
    int32_t s = 0;
    for (int32_t i = 0; i < PanelCount(); ++i) {
        const int32_t w = Panels(i)->Width();
        if (X >= s && X < s + w)
            return i;
        s += w;
    }
    return -1;
}

TRect THtStatusBar::GetPanelRect(int32_t Index) const
{
    if (Index < 0 || Index >= PanelCount())
        return TRect();
    int32_t s = 0;
    for (int32_t i = 0; i < Index; ++i)
        s += Panels(i)->Width();
    return Rect(s, 0, s + Panels(Index)->Width(), Height());
}

// The bar's colour behind the document, then the document in the panel's slot. The
// canvas ends with the paint, so the document does not keep it.
void THtStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& R)
{
    auto* panel = dynamic_cast<THtStatusPanel*>(Panel);
    if (!panel || !Canvas())
        return;
    THtDocument* doc = panel->GetDoc();
    // A handler of the paint may change the panels: the document stays until it lets go
    // of the canvas.
    THtDocument::TEntryScope keep(doc);
    doc->Style()->GetBackground()->Color = ColorToARGB(Color());
    doc->Draw(Canvas(), R);
    doc->DestCanvas = nullptr;
    keep.Close();
}
