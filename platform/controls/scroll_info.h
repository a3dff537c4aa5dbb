#pragma once

#include <QAbstractSlider>
#include <cstdint>

class QScrollBar;

// A window scroll bar's state with the platform's meaning: Max is the whole extent with
// the page included, so the position runs from Min to Max - Page + 1 (to Max without a
// page); TrackPos is where the thumb is being dragged, and the position outside a drag.
struct TScrollInfo
{
    int32_t nMin = 0;
    int32_t nMax = 0;
    int32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

// What a scroll-bar message asks for.
enum TScrollCode : uint8_t {
    SB_LINEUP,
    SB_LINEDOWN,
    SB_PAGEUP,
    SB_PAGEDOWN,
    SB_THUMBPOSITION,
    SB_THUMBTRACK,
    SB_TOP,
    SB_BOTTOM,
    SB_ENDSCROLL
};

// The one place where the platform's scroll information meets QScrollBar.
//
// Writes Info into the bar: the range, the page (held to the range, as the platform
// does) and the position (held to the range). The bar is to be shown only while the
// page fits into the range (Page <= Max - Min, and some range at all); the result says
// whether it is.
bool SetScrollInfo(QScrollBar& Bar, const TScrollInfo& Info);
TScrollInfo GetScrollInfo(const QScrollBar& Bar);
// Moves the position alone, held to the range.
void SetScrollPos(QScrollBar& Bar, int32_t Pos);
// The message code of a slider action (a drag of the thumb or a wheel on the bar is a
// thumb track).
TScrollCode ScrollCodeOf(QAbstractSlider::SliderAction Action);
