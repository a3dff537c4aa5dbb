#pragma once

#include "html/engine/tables/table_element.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The column tables of one table layout, cleared once at its start: which columns a
// cell's width fixes, and the preferred width of every column (its widest single-column
// content). They live on the stack of the layout, so nothing is allocated per row, cell
// or column.
struct TColumnPass
{
    std::array<uint16_t, MaxTableColumns> Fixed; // 1 where a cell's width gives the column's
    std::array<uint16_t, MaxTableColumns> Pref;  // pixels
    bool Measured = false; // the cells were measured while the columns were counted
    bool RowSpans = false; // some cell spans rows
    bool BoxesKept = false; // the cell boxes are the last layout's (TTableElement::BoxesKept)
    bool MarksInk = false;  // a layout on screen: the rows mark their ink as stacked (MarkInkUnknown)

    void Clear()
    {
        Fixed.fill(0);
        Pref.fill(0);
        Measured = false;
        RowSpans = false;
        BoxesKept = false;
        MarksInk = false;
    }
};

// A width in the 16-bit column tables: wider content saturates at 65,535 px instead of
// wrapping around to a narrow column; below 0 counts as 0.
inline uint16_t SaturatedWidth(int64_t W)
{
    return uint16_t(std::clamp<int64_t>(W, 0, 0xFFFF));
}
