/*
 * Starts a style with its offsets and sizes on auto, and ties each listed measure back to the
 * style through its Style pointer. Both LayoutMeasures overloads give the same measures in the
 * same order.
 */
#include "html/engine/element_style.h"

TElementStyle::TElementStyle()
{
    for (TMeasure* m : {&Left, &Top, &Right, &Bottom, &Width, &Height, &MinHeight, &MaxHeight,
                        &MinWidth, &MaxWidth})
        m->SetMeasureAuto(true);
    for (TMeasure* m : LayoutMeasures())
        m->Style = this;
}

TElementStyle::~TElementStyle() = default;

// A measure left out of this list gets no Style pointer from the constructor.
std::array<TMeasure*, TElementStyle::LayoutMeasureCount> TElementStyle::LayoutMeasures()
{
    return {&Margin[0], &Margin[1], &Margin[2],  &Margin[3],  &Padding[0], &Padding[1],
            &Padding[2], &Padding[3], &FontSize, &Left,      &Top,        &Right,
            &Bottom,    &Width,     &Height,    &MinHeight, &MaxHeight,  &MinWidth,
            &MaxWidth,  &LineHeight, &BorderSpacingX, &BorderSpacingY};
}

std::array<const TMeasure*, TElementStyle::LayoutMeasureCount> TElementStyle::LayoutMeasures() const
{
    // The cast only lets the list above be reused: addresses are taken and nothing is written.
    auto all = const_cast<TElementStyle*>(this)->LayoutMeasures();
    std::array<const TMeasure*, LayoutMeasureCount> result;
    for (size_t i = 0; i < all.size(); ++i)
        result[i] = all[i];
    return result;
}
