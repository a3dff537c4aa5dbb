/*
 * Draws a check box glyph in the themed or the classic look, chosen on each DrawCheckFrame call by
 * VisualStylesEnabled. Both paths turn the flags into a glyph state and meet in DrawGlyph, which
 * does nothing for a null canvas.
 */
#include "html/markup/graphics/check_frame.h"

#include "platform/graphics/check_box_glyph.h"

void DrawCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot, bool Pressed)
{
    if (VisualStylesEnabled())
        DrawThemedCheckFrame(Canvas, Rect, Checked, Disabled, Hot, Pressed);
    else
        DrawClassicCheckFrame(Canvas, Rect, Checked, Disabled, Hot, Pressed);
}

namespace {

void DrawGlyph(TCanvas* Canvas, const TRect& Rect, TCheckBoxGlyphState State, TCheckBoxLook Look)
{
    if (Canvas)
        DrawCheckBoxGlyph(*Canvas, Rect, State, Look);
}

} // namespace

void DrawThemedCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                          bool Pressed)
{
    // One state: the first that holds of disabled, pressed, hot.
    TCheckBoxGlyphState state{Checked, !Disabled, !Disabled && !Pressed && Hot, !Disabled && Pressed};
    DrawGlyph(Canvas, Rect, state, TCheckBoxLook::Themed);
}

void DrawClassicCheckFrame(TCanvas* Canvas, const TRect& Rect, bool Checked, bool Disabled, bool Hot,
                           bool Pressed)
{
    // The flags pass through unfiltered, so a disabled box can also be hot or pressed here, unlike
    // in the themed path.
    DrawGlyph(Canvas, Rect, {Checked, !Disabled, Hot, Pressed}, TCheckBoxLook::Classic);
}
