#pragma once

#include "platform/graphics/system_colors.h"

#include <QString>

// The platform's colour names: "clRed" and the other plain colours, the system colours
// ("clBtnFace"), "clNone" (0x1FFFFFFF) and "clDefault", compared ignoring ASCII case.
bool IdentToColor(const QString& Ident, TColor& Color);
// A colour name, or else a number ("$00FF00" hexadecimal, or decimal) read by StrToInt,
// whose error a text that is neither raises.
TColor StringToColor(const QString& S);
