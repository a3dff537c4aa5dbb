#pragma once

#include "platform/runtime/geometry.h"

#include <algorithm>
#include <cstdint>

// Small rectangle helpers of the painter and the layout, on the platform's TRect
// (right and bottom exclusive) and the surface's float TSRect.

// The float rectangle from (x1, y1) to (x2, y2).
inline TSRect MakeSRect(float x1, float y1, float x2, float y2)
{
    return {x1, y1, x2 - x1, y2 - y1};
}

inline int32_t RectWidth(const TRect& R)
{
    return R.Width();
}

// Moves R so that its top-left corner is (x, y); its size is kept.
inline void MoveRectTo(TRect& R, int32_t x, int32_t y)
{
    R.Offset(x - R.Left, y - R.Top);
}

// Grows R by dx on the left and right and by dy on the top and bottom (shrinks it for
// negative values).
inline void InflateRectBy(TRect& R, int32_t dx, int32_t dy)
{
    R.Left -= dx;
    R.Top -= dy;
    R.Right += dx;
    R.Bottom += dy;
}

// The overlap of A and B without a test for emptiness: for disjoint rectangles C comes
// out with Right < Left or Bottom < Top, which callers read as "nothing in common".
inline void IntersectRects(const TRect& A, const TRect& B, TRect& C)
{
    C = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
         std::min(A.Bottom, B.Bottom)};
}

// The right and bottom edges do not belong to the rectangle.
inline bool PointInRect(const TRect& R, const TPoint& P)
{
    return PtInRect(R, P);
}

inline bool SameRect(const TRect& A, const TRect& B)
{
    return A == B;
}
