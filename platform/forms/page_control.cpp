/*
 * Tabbed pages on Qt's tab widget, which itself holds the order of the pages; a page keeps just
 * its caption and a guarded pointer to its control. Captions and moves therefore start by asking
 * the tab widget where the page is now. Tab dragging runs through an event filter on the tab bar:
 * a press is remembered, a long enough move starts a drag tagged with this control, and a drop
 * with the same tag reaches OnDragDrop. The drop itself moves no tab; that is left to the handler.
 */
#include "platform/forms/page_control.h"

#include "platform/components/application_errors.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>

namespace {

// The drag of a tab of a page control: only the control it came from takes it.
constexpr char TabMimeType[] = "application/x-ht-page-tab";

} // namespace

// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : QWidget(nullptr), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TTabSheet"));
}

// Qt takes the tab of a freed page away by itself.
TTabSheet::~TTabSheet() = default;

TPageControl* TTabSheet::PageControl() const
{
    // The downcast holds because SetPageControl, the one place that fills fPageControl, takes a
    // TPageControl.
    return static_cast<TPageControl*>(fPageControl.data());
}

void TTabSheet::SetCaption(const QString& Value)
{
    // Kept in the page too, so a caption set before the page has a control is there for addTab
    // later.
    fCaption = Value;
    if (fPageControl)
        if (const int index = fPageControl->indexOf(this); index >= 0)
            fPageControl->setTabText(index, Value);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    // Without this return, setting the same control again would take the page off and append it as
    // the last tab.
    if (Value == fPageControl)
        return;
    if (fPageControl)
        if (const int index = fPageControl->indexOf(this); index >= 0)
            fPageControl->removeTab(index);
    fPageControl = Value;
    // Qt leaves a removed page a child of the old tab widget, so a page taken off for good is
    // unparented here; otherwise it would be destroyed with that widget.
    if (Value)
        Value->addTab(this, fCaption);
    else
        setParent(nullptr);
}

int32_t TTabSheet::PageIndex() const
{
    return fPageControl ? int32_t(fPageControl->indexOf(const_cast<TTabSheet*>(this))) : -1;
}


void TTabSheet::SetPageIndex(int32_t Value)
{
    const int32_t from = PageIndex();
    if (from < 0)
        return;
    // A page with an index means at least one page, so the clamp bounds are in order. With 3
    // pages, 7 becomes 2 and -4 becomes 0. Moving the tab is enough: the tab widget follows its
    // bar and moves the page along.
    const int32_t to = std::clamp(Value, 0, int32_t(fPageControl->count()) - 1);
    if (to != from)
        fPageControl->tabBar()->moveTab(from, to);
}

// TPageControl

TPageControl::TPageControl(TComponent* AOwner, QWidget* Parent) : QTabWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TPageControl"));
    // Qt also signals this with index -1 when the last page goes, so ActivePage() can be null in
    // the handler.
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (OnChange)
            RunGuarded([this] { OnChange(this); });
    });
}

TPageControl::~TPageControl()
{
    OnChange = nullptr;
    OnDragDrop = nullptr;
}

TTabSheet* TPageControl::Pages(int32_t Index) const
{
    return Index >= 0 && Index < count() ? dynamic_cast<TTabSheet*>(widget(Index)) : nullptr;
}

int32_t TPageControl::IndexOfTabAt(int32_t X, int32_t Y) const
{
    // Takes the same coordinates that OnDragDrop passes on, so a handler can use the drop point
    // here as it is.
    const QTabBar* bar = tabBar();
    return int32_t(bar->tabAt(bar->mapFrom(this, QPoint(X, Y))));
}

void TPageControl::SetDragTabs(bool Value)
{
    if (Value == fDragTabs)
        return;
    fDragTabs = Value;
    // Qt sends drag and drop events just to widgets that accept drops.
    tabBar()->setAcceptDrops(Value);
    if (Value)
        tabBar()->installEventFilter(this);
    else
        tabBar()->removeEventFilter(this);
}

bool TPageControl::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != tabBar() || !fDragTabs)
        return QTabWidget::eventFilter(Watched, Event);
    QTabBar* bar = tabBar();
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(Event);
        // A press of another button clears the flag. The event still goes on to the bar, which
        // selects the tab as usual.
        fPressed = e->button() == Qt::LeftButton;
        fPressPos = e->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(Event);
        // The distance is the sum of both axes: from (10, 5) to (14, 11) is 4 + 6 = 10, which
        // starts a drag when the start distance is 10.
        if (!fPressed || (e->position().toPoint() - fPressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared before exec, which blocks until the drag ends; the release that ends it is taken
        // by the drag and would not clear the flag.
        fPressed = false;
        auto* drag = new QDrag(bar);
        auto* data = new QMimeData;
        // The control's address as decimal text is the tag that the drag and drop cases compare,
        // so tabs of another page control are refused.
        data->setData(QString::fromLatin1(TabMimeType), QByteArray::number(quintptr(this)));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        fPressed = false;
        break;
    case QEvent::DragEnter:
    // Both events derive from QDropEvent, so one cast serves. Moves must be accepted as well, or
    // Qt delivers no drop.
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(Event);
        if (e->mimeData()->data(QString::fromLatin1(TabMimeType)) == QByteArray::number(quintptr(this)))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(Event);
        if (e->mimeData()->data(QString::fromLatin1(TabMimeType)) != QByteArray::number(quintptr(this))) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        const QPoint pos = bar->mapTo(this, e->position().toPoint());
        if (OnDragDrop)
            RunGuarded([&] { OnDragDrop(this, TPoint{pos.x(), pos.y()}); });
        return true;
    }
    default:
        break;
    }
    return QTabWidget::eventFilter(Watched, Event);
}
