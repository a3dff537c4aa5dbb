/*
 * Passes the frame to TWinControl as its own widget.
 */
#include "platform/controls/frame.h"

TFrame::TFrame(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TFrame"));
}

TFrame::~TFrame() = default;
