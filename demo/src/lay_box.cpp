/*
 * Paints a hosted document over a panel, or the plain panel while Doc is null, and tells the
 * document its bounds and owning form.
 */
#include "demo/src/lay_box.h"

TLayBox::TLayBox(TComponent* AOwner, QWidget* Parent)
    : TPanel(AOwner, Parent), fClientControl(std::make_unique<TWinControl>(Viewport(), nullptr, false))
{
}

bool TLayBox::GetBoundsRect(TRect& R) const
{
    R = BoundsRect();
    return true;
}

TWinControl* TLayBox::OwnerForm() const
{
    return ControlOf(window());
}

void TLayBox::Paint()
{
    if (!Doc) {
        TPanel::Paint();
        return;
    }
    Doc->Draw(Canvas(), ClientRect());
}
