#pragma once

#include "platform/controls/bounds_hint.h"
#include "platform/controls/panel.h"
#include "platform/widgets/status_panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"
#include "platform/graphics/system_colors.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class TStatusBar;

using TDrawPanelEvent = std::function<void(TStatusBar* Sender, TStatusPanel* Panel, const TRect& Rect)>;

// The kit's status bar: a strip of panels laid side by side from the left edge, each as
// wide as its Width and as high as the bar. A text panel shows its text; an owner-drawn
// one (psOwnerDraw) is drawn by DrawPanel, which calls OnDrawPanel. Panels are made by
// CreatePanel, so a descendant chooses their class. The mouse comes to descendants
// through the virtual handlers in client coordinates.
//
// The bar is its own widget and its own control: Widget() is the bar.
class TStatusBar : public QWidget, public TWinControl
{
public:
    explicit TStatusBar(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TStatusBar() override;
    // A layout gives the control its bounds.
    QSize sizeHint() const override { return fBoundsHint.SizeHint(*this); }

    const TComponentState& ComponentState() const { return fComponentState; }

    // The panels, left to right.
    int32_t PanelCount() const { return int32_t(fPanels.size()); }
    // The panel at Index; null out of range.
    TStatusPanel* Panels(int32_t Index) const;
    // Appends a panel of the bar's panel class.
    TStatusPanel* AddPanel();
    void DeletePanel(int32_t Index);
    void ClearPanels();

    TColor Color() const { return fColor; }
    void SetColor(TColor Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    void Invalidate() { update(); }
    // Paints at once (nothing while a paint of the bar is under way).
    void Repaint();

    TDrawPanelEvent OnDrawPanel;

protected:
    // Makes a panel for AddPanel.
    virtual std::unique_ptr<TStatusPanel> CreatePanel();
    // Draws an owner-drawn panel into Rect on Canvas(): OnDrawPanel when assigned.
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);
    // The canvas of the current paint; null outside a paint.
    TCanvas* Canvas() const { return fCanvas; }

    // Client coordinates throughout.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseLeave() {}

    void MarkDestroying() { fComponentState.set(csDestroying); }

    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void leaveEvent(QEvent* E) override;

private:
    TComponentState fComponentState;
    std::vector<std::unique_ptr<TStatusPanel>> fPanels;
    TColor fColor = clBtnFace;
    TCanvas* fCanvas = nullptr;
    TBoundsHint fBoundsHint;
};
