#include "html/engine/style/border_style.h"

void THtBorderStyle::Assign(const THtBorderStyle& B)
{
    LineStyle = B.LineStyle;
    Color = B.Color;
    Width.AssignValue(B.Width);
}

void THtBorder::Assign(const THtBorder& A)
{
    for (size_t i = 0; i < B.size(); ++i) {
        B[i].Assign(A.B[i]);
        B[i].Radius.AssignValue(A.B[i].Radius);
    }
}

void THtBorder::BindTo(TElementStyle* Style)
{
    for (THtBorderStyle& side : B) {
        side.Width.Style = Style;
        side.Radius.Style = Style;
    }
}
