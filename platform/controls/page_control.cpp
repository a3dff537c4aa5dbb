/*
 * Makes a QTabWidget its own TWinControl, unowned so it is not deleted twice.
 */
#include "platform/controls/page_control.h"

TPageControl::TPageControl(TComponent* AOwner, QWidget* Parent) : QTabWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TPageControl"));
}

TPageControl::~TPageControl() = default;
