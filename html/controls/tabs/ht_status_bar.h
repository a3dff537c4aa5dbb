#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/controls/tabs/ht_status_panel.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/widgets/status_bar.h"

#include <memory>

// A status bar whose panels (THtStatusPanel) show HTML. The mouse goes to the document
// of the panel under it in client coordinates: hover, presses and releases, so that a
// click on any element of a panel reaches OnUrlClick with that element; the title of a
// panel document's first element shows as an HTML balloon hint. Style lines, the URL
// resolver and the click handler reach panel documents when they are built.
class THtStatusBar : public TStatusBar
{
public:
    explicit THtStatusBar(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtStatusBar() override;

    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    THtNotifyEvent OnUrlClick;
    TGetUrlEvent OnGetURL;

    // The panel under X; -1 for none.
    int32_t PanelAtX(int32_t X) const;
    // The panel's slot: from the widths of the panels before it, as high as the bar.
    TRect GetPanelRect(int32_t Index) const;
    THtStatusPanel* HtPanel(int32_t Index) const { return static_cast<THtStatusPanel*>(Panels(Index)); }

    // The panel that last received the mouse; -1 for none.
    int32_t LastMouseTab = -1;
    // The hint of panel titles.
    THtBalloonHint& BHint() const { return *fBHint; }

protected:
    std::unique_ptr<TStatusPanel> CreatePanel() override;
    void DrawPanel(TStatusPanel* Panel, const TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;

private:
    // Moves the document of the last panel off its page; true when it asked for a new
    // picture.
    bool LeaveLastPanel();
    // Takes the repaint request of the panel at Index, whose document took a move; true
    // as well when the panel or its document changed meanwhile.
    bool TakePanelRepaint(int32_t Index, const THtDocument* Doc);

    TStrings fStyles;
    std::unique_ptr<THtBalloonHint> fBHint;
};
