/*
 * Shows an HTML document as one entry of a popup menu. Size and painting are left to the two
 * callbacks, while mouse events go straight to the document, in the widget's own coordinates. The
 * document is only borrowed and must outlive the widget.
 */
#include "demo/src/html_menu_item.h"

#include "html/engine/document/document.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/runtime/geometry.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The width a menu proposes to an item before it knows better.
constexpr int32_t ProposedWidth = 300;
constexpr int32_t ProposedHeight = 20;

} // namespace

THtmlMenuItemWidget::THtmlMenuItemWidget(THtDocument* Doc, TMeasure Measure, TDraw Draw, QWidget* Parent)
    : QWidget(Parent), fDoc(Doc), fMeasure(std::move(Measure)), fDraw(std::move(Draw))
{
    // Without tracking, Qt reports moves only while a button is held, and links would not see the
    // mouse pass.
    setMouseTracking(true);
}

bool THtmlMenuItemWidget::Selected() const
{
    // The cast gives null when the parent is no menu, and the item then counts as unselected.
    const auto* menu = qobject_cast<const QMenu*>(parentWidget());
    return fAction && menu && menu->activeAction() == fAction;
}

QSize THtmlMenuItemWidget::sizeHint() const
{
    int32_t w = ProposedWidth;
    int32_t h = ProposedHeight;
    fMeasure(fDoc, w, h);
    return {w, h};
}

void THtmlMenuItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    fDraw(fDoc, &canvas, Rect(0, 0, width(), height()), Selected());
}

void THtmlMenuItemWidget::mouseMoveEvent(QMouseEvent* E)
{
    RunGuarded([&] { fDoc->OnMouseMove(int32_t(E->position().x()), int32_t(E->position().y()), {}); });
    // The base handler ignores the event, so it travels on to the menu.
    QWidget::mouseMoveEvent(E);
}

void THtmlMenuItemWidget::mousePressEvent(QMouseEvent* E)
{
    // The base handler is not called: the press stays accepted and does not reach the menu.
    RunGuarded([&] { fDoc->OnMouseDown(int32_t(E->position().x()), int32_t(E->position().y()), true); });
}

void THtmlMenuItemWidget::mouseReleaseEvent(QMouseEvent* E)
{
    RunGuarded([&] { fDoc->OnMouseDown(int32_t(E->position().x()), int32_t(E->position().y()), false); });
}
