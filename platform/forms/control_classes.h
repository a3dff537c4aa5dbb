#pragma once

#include <QString>
#include <functional>

class TComponent;
class TWinControl;

// The kit's class registry: control classes by name (ASCII case ignored), as forms and
// pages name them. TEdit, TComboBox and TPageControl are registered when the registry is
// first used; a program adds its own classes at start-up (RegisterWidgetClass for widget
// classes).
//
// A class may be registered with its parent class, so that code can ask whether a
// control is a kind of another class ("TMaskEdit" is a "TCustomEdit"). A class without a
// factory only names a branch of the tree: it is known and has a parent, but
// CreateControl makes nothing of it.

// Makes a control owned by Owner.
using TControlFactory = std::function<TWinControl*(TComponent& Owner)>;

// Registers the class under the name, replacing an earlier class of that name; without
// a ParentClass the parent registered before (if any) stays.
void RegisterControlClass(const QString& ClassName, TControlFactory Make, const QString& ParentClass = QString());
bool ControlClassRegistered(const QString& ClassName);
// A new control of the class, owned by Owner (freed with it) and placed on no parent;
// its class name is the registered one. Null when the class is not registered.
TWinControl* CreateControl(const QString& ClassName, TComponent& Owner);
// The registered parent class; empty for none or an unknown class.
QString ControlClassParent(const QString& ClassName);
// Whether ClassName is Ancestor or descends from it along the registered parents (ASCII
// case ignored). A class is always a kind of itself, registered or not.
bool ControlClassInheritsFrom(const QString& ClassName, const QString& Ancestor);
// Whether Control's class is Ancestor or descends from it; false for a null control.
bool ControlIsA(const TWinControl* Control, const QString& Ancestor);
