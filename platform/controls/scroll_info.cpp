/*
 * Converts between the platform's scroll information, whose maximum includes the page, and
 * QScrollBar, whose maximum is the last position. What Qt's range cannot hold is kept in dynamic
 * properties on the bar, so GetScrollInfo can return it.
 */
#include "platform/controls/scroll_info.h"

#include <QScrollBar>
#include <QVariant>
#include <algorithm>

namespace {

// The bar keeps the platform's maximum and page beside Qt's range, which knows only the
// positions.
constexpr char MaxProperty[] = "_htScrollMax";
constexpr char PageProperty[] = "_htScrollPage";

int32_t MaxPosition(const TScrollInfo& Info)
{
    // For 0 to 99 with a page of 20 the last position is 80, which shows 80 to 99.
    return Info.nPage > 0 ? std::max(Info.nMin, Info.nMax - Info.nPage + 1) : Info.nMax;
}

} // namespace

bool SetScrollInfo(QScrollBar& Bar, const TScrollInfo& Info)
{
    TScrollInfo info = Info;
    info.nMax = std::max(info.nMin, info.nMax);
    // Counted in 64 bits, since a full 32-bit range has more positions than int32_t holds.
    const int64_t positions = int64_t(info.nMax) - info.nMin + 1;
    info.nPage = int32_t(std::clamp<int64_t>(info.nPage, 0, positions));
    // Keeps valueChanged from coming back to the panel as a thumb message.
    const QSignalBlocker quiet(&Bar);
    // The range goes before the value, because Qt holds a value to the range in force.
    Bar.setRange(info.nMin, MaxPosition(info));
    Bar.setPageStep(std::max(info.nPage, 1));
    Bar.setSingleStep(5);
    Bar.setValue(std::clamp(info.nPos, info.nMin, MaxPosition(info)));
    Bar.setProperty(MaxProperty, info.nMax);
    Bar.setProperty(PageProperty, info.nPage);
    // With 0 to 99 a page of 99 still shows the bar and a page of 100 hides it.
    return info.nMax > info.nMin && int64_t(info.nPage) <= int64_t(info.nMax) - info.nMin;
}

TScrollInfo GetScrollInfo(const QScrollBar& Bar)
{
    TScrollInfo info;
    info.nMin = Bar.minimum();
    info.nMax = Bar.property(MaxProperty).isValid() ? Bar.property(MaxProperty).toInt() : Bar.maximum();
    // A bar never written by SetScrollInfo has no such property and reads as page 0.
    info.nPage = Bar.property(PageProperty).toInt();
    info.nPos = Bar.value();
    // While Qt carries out an action the slider stands where the action takes it.
    info.nTrackPos = Bar.sliderPosition();
    return info;
}

void SetScrollPos(QScrollBar& Bar, int32_t Pos)
{
    const QSignalBlocker quiet(&Bar);
    Bar.setValue(std::clamp(Pos, Bar.minimum(), Bar.maximum()));
}

TScrollCode ScrollCodeOf(QAbstractSlider::SliderAction Action)
{
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    default:
        return SB_THUMBTRACK;
    }
}
