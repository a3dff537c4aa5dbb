#pragma once

#include "platform/runtime/geometry.h"

#include <functional>

// Where the mouse cursor is (screen coordinates), whether the left button is down and
// whether the Shift key is held at this moment, asked of the window system. Controls read
// them through this seam, so that tests can say what the user is doing.
struct TInputState
{
    std::function<TPoint()> CursorPos;
    std::function<bool()> LeftButtonDown;
    std::function<bool()> ShiftDown;
};

// The state the controls read; its members are never empty.
const TInputState& InputState();
// Replaces the state (empty members take the window system's); returns the previous one.
TInputState SetInputState(TInputState State);
