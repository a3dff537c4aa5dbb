/*
 * Filters the mouse events of a panel's viewport and turns presses, moves and releases into calls
 * of the matching handler, with the position rounded to whole pixels. An unset handler is skipped.
 */
#include "demo/src/panel_mouse_hook.h"

#include "html/controls/panel/ht_panel.h"
#include "platform/components/application_errors.h"
#include "platform/controls/mouse_events.h"

#include <QMouseEvent>

TPanelMouseHook::TPanelMouseHook(THtPanel* Panel) : QObject(Panel), fPanel(Panel)
{
    Panel->Viewport()->installEventFilter(this);
}

bool TPanelMouseHook::eventFilter(QObject* Watched, QEvent* E)
{
    const QEvent::Type type = E->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        // The cast holds because Qt delivers these three event types as QMouseEvent.
        const auto* mouse = static_cast<QMouseEvent*>(E);
        const QPoint P = mouse->position().toPoint();
        const TShiftState shift = ShiftOf(mouse->modifiers(), mouse->buttons());
        RunGuarded([&] {
            if (type == QEvent::MouseButtonPress && OnMouseDown)
                OnMouseDown(fPanel, ButtonOf(mouse->button()), shift, P.x(), P.y());
            else if (type == QEvent::MouseMove && OnMouseMove)
                OnMouseMove(fPanel, shift, P.x(), P.y());
            else if (type == QEvent::MouseButtonRelease && OnMouseUp)
                OnMouseUp(fPanel, ButtonOf(mouse->button()), shift, P.x(), P.y());
        });
    }
    // The base returns false, so the event still reaches the viewport after a handler has run.
    return QObject::eventFilter(Watched, E);
}
