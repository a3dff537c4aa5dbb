/*
 * Copies, binds and compares the four sides of a border. A length's value and its style are
 * handled apart: Assign copies values, BindTo sets the style, and SameValues leaves it out.
 */
#include "html/engine/style/border_style.h"

#include <algorithm>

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
        // The side's own Assign skips the radius.
        B[i].Radius.AssignValue(A.B[i].Radius);
    }
}

void THtBorder::BindTo(TElementStyle* Style)
{
    // Detached looks at the first side's width alone, so all the lengths have to change together.
    for (THtBorderStyle& side : B) {
        side.Width.Style = Style;
        side.Radius.Style = Style;
    }
}

namespace {

bool InPixels(const TMeasure& M)
{
    return M.GetMeasureAuto() || M.fMUnit == muPX;
}

bool SameValue(const TMeasure& A, const TMeasure& B)
{
    // Nothing is converted: equal lengths written in different units count as different.
    return A.fValue == B.fValue && A.fMUnit == B.fMUnit && A.Flags == B.Flags;
}

} // namespace

bool THtBorder::InPixels() const
{
    return std::all_of(B.begin(), B.end(),
                       [](const THtBorderStyle& b) { return ::InPixels(b.Width) && ::InPixels(b.Radius); });
}

bool THtBorder::SameValues(const THtBorder& A) const
{
    for (size_t i = 0; i < B.size(); ++i) {
        const THtBorderStyle &x = B[i], &y = A.B[i];
        if (x.LineStyle != y.LineStyle || x.Color != y.Color || !SameValue(x.Width, y.Width)
            || !SameValue(x.Radius, y.Radius))
            return false;
    }
    return true;
}
