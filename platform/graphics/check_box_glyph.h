#pragma once

#include "platform/runtime/geometry.h"

class TCanvas;

// Whether controls draw with the application's visual style (true by default) or in
// the classic three-dimensional look.
bool VisualStylesEnabled();
void SetVisualStylesEnabled(bool enabled);

struct TCheckBoxGlyphState
{
    bool Checked = false;
    bool Enabled = true;
    bool Hot = false;     // under the mouse
    bool Pressed = false; // pushed in
};

enum class TCheckBoxLook { Themed, Classic };

// Draws a check-box indicator into rect through the Qt style: the application's style
// for the themed look, the "Windows" style for the classic one. Nothing happens without
// a widget application or without a painter on the canvas.
void DrawCheckBoxGlyph(TCanvas& canvas, const TRect& rect, const TCheckBoxGlyphState& state,
                       TCheckBoxLook look);
