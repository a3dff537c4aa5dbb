#pragma once

#include "platform/controls/bounds_hint.h"
#include "platform/components/strings_property.h"
#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class TCanvas;
class TrkSmartTabs;

// The state a tab's content is drawn in.
enum TabState : uint8_t { stNormal, stHot, stSelected };

using TSmartTabsDrawEvent = std::function<void(TrkSmartTabs* Sender, TCanvas* ACanvas, const TRect& ARect,
                                               const QString& AText, TabState AState, int32_t AIndex)>;

// A tab strip: one tab per line of Tabs, side by side from the left edge, each as wide
// as the text GetTabName gives for it plus the margins left of it (LeftMargin) and right
// of it (RightMargin), and as high as the strip. The strip draws each tab's shape; the
// content is the text, or OnCustomDraw's drawing when assigned (given the tab's line of
// Tabs as it is). A click makes a tab the active one; the tab under the mouse is hot.
//
// The strip is its own widget and its own control: Widget() is the strip.
class TrkSmartTabs : public QWidget, public TWinControl
{
    Q_OBJECT
    // Published, so that a description docks the strip by name ("alTop").
    Q_PROPERTY(AlignTypes::TAlign Align READ Align WRITE SetAlign)

public:
    static constexpr int32_t LeftMargin = 15;
    static constexpr int32_t RightMargin = 20;

    explicit TrkSmartTabs(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TrkSmartTabs() override;
    // A layout gives the control its bounds.
    QSize sizeHint() const override { return fBoundsHint.SizeHint(*this); }

    const TComponentState& ComponentState() const { return fComponentState; }

    // The tab texts; a change lays the strip out again.
    TStrings& Tabs() { return fTabs; }
    // The active tab; -1 for none.
    int32_t ActiveTab() const { return fActiveTab; }
    void SetActiveTab(int32_t Value);
    // The tab under the mouse; -1 for none.
    int32_t HotTab() const { return fHotTab; }
    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    // The text a tab shows and is measured by: its line of Tabs.
    virtual QString GetTabName(int32_t AIndex);
    // The tab's width: its name's width and the margins at its sides.
    int32_t TabWidth(int32_t AIndex);
    // The tab's rectangle in client coordinates; empty out of range.
    TRect TabRect(int32_t AIndex);
    // The tab under a client point; -1 for none.
    int32_t TabAt(int32_t X, int32_t Y);
    TabState StateOf(int32_t AIndex) const;

    TSmartTabsDrawEvent OnCustomDraw;
    // After the active tab changed: by a click, by SetActiveTab, or because the tabs it
    // stood on went away.
    std::function<void(TrkSmartTabs* Sender)> OnChange;

protected:
    void MarkDestroying() { fComponentState.set(csDestroying); }

    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void leaveEvent(QEvent* E) override;

private:
    void SetHotTab(int32_t Value);
    void ActiveTabChanged(int32_t Old);

    TComponentState fComponentState;
    TStrings fTabs;
    int32_t fActiveTab = -1;
    int32_t fHotTab = -1;
    TBoundsHint fBoundsHint;
};
