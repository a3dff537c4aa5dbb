/*
 * Each setter stores its value and has the owning bar repaint, even when the value is unchanged.
 */
#include "platform/widgets/status_panel.h"

#include "platform/widgets/status_bar.h"

void TStatusPanel::SetWidth(int32_t Value)
{
    fWidth = Value;
    fOwner.Invalidate();
}

void TStatusPanel::SetText(const QString& Value)
{
    fText = Value;
    fOwner.Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    fStyle = Value;
    fOwner.Invalidate();
}
