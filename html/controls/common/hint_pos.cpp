#include "html/controls/common/hint_pos.h"

#include "html/engine/document/document.h"
#include "html/markup/graphics/surface.h"
#include "platform/controls/screen.h"
#include "platform/runtime/rounding.h"

#include <QWidget>
#include <algorithm>

void CalcHintPos(const QWidget* Control, TElement* Element, TPoint P, TPoint& Result)
{
    const QPoint screen = Control->mapToGlobal(QPoint(P.X, P.Y));
    Result = {screen.x(), screen.y()};
    const TRect R = Element->Rects(0);
    const int32_t h = R.Bottom - R.Top;
    const int32_t w = R.Right - R.Left;
    const THtDocument* doc = Element->Document();
    const double s = doc && doc->Surface ? doc->Surface->ScaleFactor() : 1.0;
    // The unscaled height decides the side, as the hosts have always placed it.
    if (ScreenHeight() / 2 >= Result.Y + h)
        Result.Y += int32_t(RoundHalfEven(h * s));
    Result.X += int32_t(RoundHalfEven(w * s / 2));
    Result.X = std::max(Result.X, 100);
    Result.Y = std::max(Result.Y, 0);
}
