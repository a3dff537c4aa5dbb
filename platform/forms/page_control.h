#pragma once

#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <cstdint>
#include <functional>

class TPageControl;

// One page of a page control: a control that fills the page area while its tab is
// active, with the tab's caption. Freeing the page takes its tab away.
//
// The page is its own widget and its own control: Widget() is the page.
class TTabSheet : public QWidget, public TWinControl
{
public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& Value);
    // The page control that shows the page; setting one appends the page as its last tab,
    // null takes it off.
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* Value);
    // The page's place among its control's pages; -1 without a control. Setting it moves
    // the page (clamped to the pages).
    int32_t PageIndex() const;
    void SetPageIndex(int32_t Value);

private:
    QString fCaption;
    QPointer<QTabWidget> fPageControl;
};

// The kit's page control: a set of pages with one tab each, on Qt's tab widget. The
// class registry knows it as "TPageControl".
//
// Its tabs can be dragged and dropped on one another when DragTabs is set: the drop
// calls OnDragDrop with the point in the control's coordinates, and the handler moves
// what it likes.
//
// The page control is its own widget and its own control: Widget() is the control.
class TPageControl : public QTabWidget, public TWinControl
{
public:
    explicit TPageControl(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TPageControl() override;

    int32_t PageCount() const { return int32_t(count()); }
    // The page at Index; null out of range or for a page that is no TTabSheet.
    TTabSheet* Pages(int32_t Index) const;
    TTabSheet* ActivePage() const { return Pages(ActivePageIndex()); }
    int32_t ActivePageIndex() const { return int32_t(currentIndex()); }
    void SetActivePageIndex(int32_t Value) { setCurrentIndex(Value); }
    // The tab under a point in the control's coordinates; -1 for none.
    int32_t IndexOfTabAt(int32_t X, int32_t Y) const;

    // Whether a tab can be dragged onto another one.
    bool DragTabs() const { return fDragTabs; }
    void SetDragTabs(bool Value);

    // After the active page changed (also when a program changes it).
    std::function<void(TPageControl* Sender)> OnChange;
    // A dragged tab was dropped at Pos (the control's coordinates).
    std::function<void(TPageControl* Sender, const TPoint& Pos)> OnDragDrop;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool fDragTabs = false;
    QPoint fPressPos;
    bool fPressed = false;
};
