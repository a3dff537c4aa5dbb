#pragma once

#include "platform/runtime/geometry.h"

class TCanvas;

// A check-box glyph in Rect: themed when the application's visual style is enabled,
// classic otherwise.
void DrawCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot, bool Pressed);
// The style's check-box picture for checked or unchecked, in the first state that
// holds of disabled, pressed, hot, normal.
void DrawThemedCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                          bool Pressed);
// The classic check box with every state that holds: checked, pushed, hot, inactive.
void DrawClassicCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                           bool Pressed);
