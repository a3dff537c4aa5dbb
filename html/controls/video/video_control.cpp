#include "html/controls/video/video_control.h"

#include "platform/components/application_errors.h"
#include "platform/controls/mouse_events.h"

#include <QMouseEvent>

TVideoControl::TVideoControl(QWidget* Parent) : QWidget(Parent), TWinControl(this, nullptr, false)
{
    SetClassName(QStringLiteral("TVideoControl"));
    // A window of its own for the player, without turning the host's widgets into
    // native windows as well.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    hide();
}

void TVideoControl::ButtonDown()
{
    if (OnClick)
        OnClick(this);
}

void TVideoControl::mousePressEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    RunGuarded([&] {
        if (E->button() == Qt::LeftButton)
            ButtonDown();
        else if (OnMouseDown)
            OnMouseDown(this, ButtonOf(E->button()), ShiftOf(E->modifiers(), E->buttons()), P.x(), P.y());
    });
}
