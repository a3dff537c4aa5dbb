#pragma once

#include <QString>

class TWinControl;

// The control named AName (ASCII case ignored) placed on Container, searched depth
// first: a control placed directly on the container, else the same search on each
// control placed on it, in order. Widgets that no control stands for are searched
// through. Null when none has the name (or the name is empty).
TWinControl* FindControlByName(const TWinControl* Container, const QString& AName);
