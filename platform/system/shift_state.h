#pragma once

#include <bitset>

// The keyboard modifiers and mouse buttons held during an input event.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = std::bitset<ssDouble + 1>;
