#pragma once

#include "platform/components/strings_property.h"
#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"

#include <QTabBar>
#include <cstdint>

class TCanvas;

// How a tab set draws its tabs: the style's text, or the owner's drawing of each tab's
// content (MeasureTab, DrawTab) over the tab shape the style draws.
enum TTabStyle : uint8_t { tsStandard, tsOwnerDraw };

// The kit's tab set: one tab per line of Tabs, laid side by side at the widths the tabs
// measure. With tsOwnerDraw each tab is measured by MeasureTab and its content drawn by
// DrawTab in the tab's rectangle; the style still draws the tab's shape. The mouse comes
// to descendants through the virtual handlers in client coordinates, after the bar has
// had it itself.
//
// The tab set is its own widget and its own control: Widget() is the tab set.
class TTabSet : public QTabBar, public TWinControl
{
public:
    explicit TTabSet(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TTabSet() override;

    const TComponentState& ComponentState() const { return fComponentState; }

    // The tab texts; every change lays the bar out again.
    TStrings& Tabs() { return fTabs; }
    TTabStyle Style() const { return fStyle; }
    void SetStyle(TTabStyle Value);
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    // The tab under a client point; -1 for none.
    int32_t ItemAtPos(TPoint Pos) const;
    // The tab's rectangle in client coordinates; empty for an index out of range.
    TRect ItemRect(int32_t Index) const;

protected:
    // The owner-drawn tab's width; it comes in as the width of the tab's text.
    virtual void MeasureTab(int32_t Index, int32_t& TabWidth) {}
    // Draws the content of an owner-drawn tab into R on the canvas; by default its text.
    virtual void DrawTab(TCanvas* TabCanvas, const TRect& R, int32_t Index, bool Selected);

    // Client coordinates throughout.
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
    virtual void MouseLeave() {}

    void MarkDestroying() { fComponentState.set(csDestroying); }

    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void leaveEvent(QEvent* E) override;

private:
    void SyncTabs();

    TComponentState fComponentState;
    TStrings fTabs;
    TTabStyle fStyle = tsStandard;
    bool fSyncing = false;
};
