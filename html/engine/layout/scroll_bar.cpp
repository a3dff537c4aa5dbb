/*
 * Holds a bar's position within its range and page, and calls OnChange only when the clamped
 * position differs from the stored one.
 */
#include "html/engine/layout/scroll_bar.h"

#include <algorithm>

THtScrollBar::THtScrollBar(TScrollBarKind AKind)
    : Width(AKind == sbHorizontal ? DefaultLength : DefaultThickness),
      Height(AKind == sbHorizontal ? DefaultThickness : DefaultLength),
      fKind(AKind)
{
}

int32_t THtScrollBar::MaxPosition() const
{
    // Positions 0 to 99 with a page of 20 end at 80, where the page covers 80 to 99.
    return fPageSize > 0 ? std::max(fMin, fMax - fPageSize + 1) : fMax;
}

void THtScrollBar::SetPosition(int32_t Value)
{
    Value = std::clamp(Value, fMin, MaxPosition());
    if (Value == fPosition)
        return;
    fPosition = Value;
    if (OnChange)
        OnChange(this);
}

void THtScrollBar::SetRange(int32_t AMin, int32_t AMax, int32_t APageSize)
{
    fMin = AMin;
    fMax = std::max(AMin, AMax);
    // The range holds Max - Min + 1 positions; a page never exceeds it.
    const int64_t positions = int64_t(fMax) - fMin + 1;
    fPageSize = int32_t(std::clamp<int64_t>(APageSize, 0, positions));
    // A narrower range may pull the position in, which also fires OnChange.
    SetPosition(fPosition);
}
