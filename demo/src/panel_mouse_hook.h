#pragma once

#include "platform/controls/panel.h"
#include "platform/system/shift_state.h"

#include <QObject>
#include <cstdint>
#include <functional>

class THtPanel;

// Hands the presses, moves and releases of the mouse on a panel's client area to the
// window's handlers, in client coordinates, before the panel takes them itself: the
// panel publishes no mouse events of its own, and the window's pages need them.
class TPanelMouseHook : public QObject
{
public:
    using TMouseButtonEvent =
        std::function<void(THtPanel* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
    using TMouseMoveEvent = std::function<void(THtPanel* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

    // Watches Panel's client area; the hook lives as long as the panel.
    explicit TPanelMouseHook(THtPanel* Panel);

    TMouseButtonEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseButtonEvent OnMouseUp;

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    THtPanel* fPanel;
};
