#pragma once

// Registering a widget class with the kit: for Qt-side code only (it needs the widget
// class itself).

#include "platform/controls/win_control.h"
#include "platform/forms/control_classes.h"

#include <QWidget>
#include <concepts>

// Registers W, a widget class made without arguments, under ClassName: its controls
// make a new W and free it at their end.
template <std::derived_from<QWidget> W>
void RegisterWidgetClass(const QString& ClassName)
{
    RegisterControlClass(ClassName, [](TComponent& Owner) { return new TWinControl(new W, &Owner, true); });
}
