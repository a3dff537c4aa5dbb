/*
 * Translates Qt's modifiers and buttons into the kit's shift state and button.
 */
#pragma once

#include "platform/controls/panel.h"
#include "platform/system/shift_state.h"

#include <Qt>

// Qt's mouse-event state as the kit's controls take it.
inline TShiftState ShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    // On a release Qt's buttons() already lacks the released button, so only ButtonOf reports it.
    TShiftState S;
    S.set(ssShift, Modifiers & Qt::ShiftModifier);
    S.set(ssAlt, Modifiers & Qt::AltModifier);
    S.set(ssCtrl, Modifiers & Qt::ControlModifier);
    S.set(ssLeft, Buttons & Qt::LeftButton);
    S.set(ssRight, Buttons & Qt::RightButton);
    S.set(ssMiddle, Buttons & Qt::MiddleButton);
    return S;
}

inline TMouseButton ButtonOf(Qt::MouseButton Button)
{
    // Buttons other than right and middle become mbLeft.
    return Button == Qt::RightButton ? mbRight : Button == Qt::MiddleButton ? mbMiddle : mbLeft;
}
