#include "platform/widgets/tab_set.h"

#include "platform/components/application_errors.h"
#include "platform/controls/mouse_events.h"
#include "platform/graphics/canvas.h"
#include "platform/runtime/on_exit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

TRect RectOf(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

} // namespace

TTabSet::TTabSet(TComponent* AOwner, QWidget* Parent) : QTabBar(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TTabSet"));
    setMouseTracking(true);
    // Tabs keep the widths they measure rather than stretching over the bar.
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    fTabs.OnChange = [this] { SyncTabs(); };
}

TTabSet::~TTabSet()
{
    fComponentState.set(csDestroying);
    fTabs.OnChange = nullptr;
}

void TTabSet::SetStyle(TTabStyle Value)
{
    if (Value == fStyle)
        return;
    fStyle = Value;
    // Sizes come from somewhere else now: setting the elide mode lays the tabs out anew.
    setElideMode(Qt::ElideNone);
    update();
}

QString TTabSet::FontName() const
{
    return font().family();
}

int32_t TTabSet::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

// The bar follows the lines: tabs are added or removed at the end, and a changed text
// is set on its tab, which measures the bar again.
void TTabSet::SyncTabs()
{
    if (fSyncing)
        return;
    fSyncing = true;
    const QStringList& lines = fTabs.Lines();
    while (count() > lines.size())
        removeTab(count() - 1);
    for (int i = 0; i < lines.size(); ++i) {
        if (i >= count())
            addTab(lines[i]);
        else if (tabText(i) != lines[i])
            setTabText(i, lines[i]);
    }
    fSyncing = false;
}

int32_t TTabSet::ItemAtPos(TPoint Pos) const
{
    return tabAt(QPoint(Pos.X, Pos.Y));
}

TRect TTabSet::ItemRect(int32_t Index) const
{
    if (Index < 0 || Index >= count())
        return TRect();
    return RectOf(tabRect(Index));
}

QSize TTabSet::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (fStyle != tsOwnerDraw)
        return size;
    int32_t width = QFontMetrics(font()).horizontalAdvance(tabText(index));
    RunGuarded([&] { const_cast<TTabSet*>(this)->MeasureTab(index, width); });
    size.setWidth(std::max(width, 0));
    return size;
}

void TTabSet::DrawTab(TCanvas* TabCanvas, const TRect& R, int32_t Index, bool)
{
    QPainter* painter = TabCanvas->Painter();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::AlignCenter, tabText(Index));
}

// The style draws each tab's shape without its text, the selected tab last since it
// overlaps its neighbours; the content is the owner's, each on a canvas of its own so
// that what one tab leaves on the painter does not reach the next.
void TTabSet::paintEvent(QPaintEvent* E)
{
    if (fStyle != tsOwnerDraw) {
        QTabBar::paintEvent(E);
        return;
    }
    QStylePainter painter(this);
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            order.push_back(i);
    if (currentIndex() >= 0)
        order.push_back(currentIndex());
    RunGuarded([&] {
        for (int i : order) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            option.text.clear();
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            painter.save();
            const TOnExit restore([&] { painter.restore(); });
            TCanvas canvas(&painter);
            DrawTab(&canvas, RectOf(option.rect), i, i == currentIndex());
        }
    });
}

void TTabSet::mouseMoveEvent(QMouseEvent* E)
{
    QTabBar::mouseMoveEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TTabSet::leaveEvent(QEvent* E)
{
    QTabBar::leaveEvent(E);
    RunGuarded([&] { MouseLeave(); });
}
