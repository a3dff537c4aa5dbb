/*
 * Turns a check box's separate flags into a glyph state and passes it to DrawCheckBoxGlyph, in the
 * themed or the classic look as VisualStylesEnabled decides. Both drawers do nothing on a null
 * canvas.
 */
#include "html/markup/check_frame.h"

#include "platform/graphics/check_box_glyph.h"

void DrawCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot, bool Pressed)
{
    if (VisualStylesEnabled())
        DrawThemedCheckFrame(Canvas, Rect, Checked, Disabled, Hot, Pressed);
    else
        DrawClassicCheckFrame(Canvas, Rect, Checked, Disabled, Hot, Pressed);
}

void DrawThemedCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                          bool Pressed)
{
    if (!Canvas)
        return;
    TCheckBoxGlyphState state;
    state.Checked = Checked;
    state.Enabled = !Disabled;
    state.Pressed = !Disabled && Pressed;
    // Disabled beats pressed and pressed beats hot, so at most one of Hot and Pressed reaches the
    // themed glyph.
    state.Hot = !Disabled && !Pressed && Hot;
    DrawCheckBoxGlyph(*Canvas, Rect, state, TCheckBoxLook::Themed);
}

void DrawClassicCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                           bool Pressed)
{
    if (!Canvas)
        return;
    TCheckBoxGlyphState state;
    state.Checked = Checked;
    state.Enabled = !Disabled;
    // Unlike the themed path, both flags go through unchanged, even when disabled.
    state.Pressed = Pressed;
    state.Hot = Hot;
    DrawCheckBoxGlyph(*Canvas, Rect, state, TCheckBoxLook::Classic);
}
