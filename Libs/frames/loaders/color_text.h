#pragma once

#include "platform/graphics/system_colors.h"

#include <QString>

namespace framework {

// A colour of a frame description as a plain platform colour (red in the low byte):
// "#rgb" (each digit doubled), "#rrggbb" (seven or eight characters in all: what follows
// the six digits is ignored), "#aarrggbb" and longer (the two alpha digits skipped);
// any other text starting with "#" is black, and so is a hex digit that is none. Other
// text names a platform colour without its "cl" ("Red", "BtnFace"), system colours
// resolved through the application's palette; a name the platform does not know is black.
TColor ColorFromText(const QString& Text);

} // namespace framework
