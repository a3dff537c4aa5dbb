#pragma once

#include <QString>

class TCustomImageList;

// The application's shared image lists by name ("HotImages", "StateImages", ...), which
// descriptions name for their controls. The host registers the lists it keeps; the
// registry only refers to them. Names compare ignoring ASCII case.
//
// Registers List under Name (replacing an earlier list of that name); a null List
// removes the name.
void RegisterImageList(const QString& Name, TCustomImageList* List);
// The list registered under Name; null when there is none.
TCustomImageList* FindImageList(const QString& Name);
