#include "html/controls/common/balloon_hint.h"

void THtBalloonHint::ShowHint(TPoint Point)
{
    fPoint = Point;
    fShowing = true;
}

void THtBalloonHint::HideHint()
{
    fShowing = false;
}
