#pragma once

#include "platform/runtime/geometry.h"

class TCanvas;

namespace framework {

// The check box of a boolean row: the classic style's check-box indicator as the largest
// square centred in the 20-pixel strip at the left of Rect, its outer pixel replaced by a
// one-pixel frame in the button-face colour; marked when Checked, pushed when Pushed.
void DrawCheckBox(TCanvas& Canvas, const TRect& Rect, bool Checked, bool Pushed);

} // namespace framework
