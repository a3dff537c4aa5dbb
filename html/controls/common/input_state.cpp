/*
 * Holds one process-wide set of input queries, filled from Qt at first use and swapped whole by
 * the setter; each default asks Qt at the moment it is called.
 */
#include "html/controls/common/input_state.h"

#include <QCursor>
#include <QGuiApplication>
#include <utility>

namespace {

TInputState WithDefaults(TInputState State)
{
    if (!State.CursorPos)
        State.CursorPos = [] {
            const QPoint P = QCursor::pos();
            return TPoint{P.x(), P.y()};
        };
    if (!State.LeftButtonDown)
        State.LeftButtonDown = [] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); };
    if (!State.ShiftDown)
        State.ShiftDown = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); };
    return State;
}

TInputState& Current()
{
    static TInputState state = WithDefaults({});
    return state;
}

} // namespace

const TInputState& InputState()
{
    return Current();
}

TInputState SetInputState(TInputState State)
{
    // The gaps are filled before the swap, so readers never meet an empty function.
    return std::exchange(Current(), WithDefaults(std::move(State)));
}
