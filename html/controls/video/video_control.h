#pragma once

#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/system/shift_state.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class TVideoControl;

using TVideoClickEvent = std::function<void(TVideoControl* Sender)>;
// X and Y are the window's own client coordinates.
using TVideoMouseEvent =
    std::function<void(TVideoControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;

// The window a video is drawn into: a native child window (the player draws into it by
// its X11 id, winId()), made hidden on its parent. A press of the left button fires
// OnClick and nothing else; a press of another button fires OnMouseDown.
//
// The window is its own widget and its own control: Widget() is the window.
class TVideoControl : public QWidget, public TWinControl
{
public:
    explicit TVideoControl(QWidget* Parent);

    TVideoClickEvent OnClick;
    TVideoMouseEvent OnMouseDown;

protected:
    void ButtonDown();
    void mousePressEvent(QMouseEvent* E) override;
};
