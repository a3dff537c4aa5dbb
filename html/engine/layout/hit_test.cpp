// Hit testing in document coordinates.
#include "html/engine/dom/element.h"
#include "html/engine/layout/layout_steps.h"

bool TElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    if (fStyle && fStyle->Display() == dsNone)
        return false;
    // An element being resized holds the mouse wherever it is.
    if (Flags[efHSizeTracking] || Flags[efVSizeTracking])
        return true;
    const TPoint P{X - RealLeft(), Y - RealTop()};
    bool hit = false;
    if (!SelfRects.empty()) {
        for (int32_t i = 0; i < int32_t(SelfRects.size()) && !hit; ++i)
            hit = PtInRect(Rects(i), P);
    } else if (fStyle && fStyle->Display() != dsInline) {
        TRect R = Rects(0);
        if (fStyle->BorderCollapse == bcCollapse) {
            R.Right -= fStyle->GetBorder(1)->W();
            R.Bottom -= fStyle->GetBorder(2)->W();
        }
        hit = PtInRect(R, P);
    }
    if (hit || SelfOnly)
        return hit;
    // A box that clips both axes hides what lies outside it.
    if (fStyle && fStyle->OverflowX != eoVisible && fStyle->OverflowY != eoVisible)
        return false;
    return HitTestChildren(X, Y);
}

bool TElement::HitTestChildren(int32_t X, int32_t Y)
{
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* child = Element(i);
        if (!layout::IsTextRun(child) && child->HitTest(X, Y, false))
            return true;
    }
    return false;
}
