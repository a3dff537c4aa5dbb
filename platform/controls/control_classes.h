#pragma once

#include <QString>
#include <functional>

class TComponent;
class TWinControl;

// The kit's class registry: control classes by name (ASCII case ignored), as forms and
// pages name them. TEdit and TComboBox are registered when the registry is first used;
// a program adds its own classes at start-up (RegisterWidgetClass for widget classes).

// Makes a control owned by Owner.
using TControlFactory = std::function<TWinControl*(TComponent& Owner)>;

// Registers the class under the name, replacing an earlier class of that name.
void RegisterControlClass(const QString& ClassName, TControlFactory Make);
bool ControlClassRegistered(const QString& ClassName);
// A new control of the class, owned by Owner (freed with it) and placed on no parent;
// its class name is the registered one. Null when the class is not registered.
TWinControl* CreateControl(const QString& ClassName, TComponent& Owner);
