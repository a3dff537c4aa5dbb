#pragma once

#include "html/engine/style/style_enums.h"

#include <array>
#include <cstdint>

class TTableCell;

// What the walks of a table layout read of a cell's style: the edges of its box in whole
// pixels (0 top, 1 right, 2 bottom, 3 left), its height, whether it gives a width, and
// its vertical alignment. A table of thousands of rows walks its cells several times a
// layout; the style and its borders are two more allocations per cell, far apart in
// memory, and reading them in every walk costs a cache miss each time. The table reads
// them once into an array of these (one cache line each) that the walks go through in
// order, and keeps it for later layouts while the tree and the styles stay.
struct TCellBox
{
    TTableCell* Cell = nullptr;
    std::array<int32_t, 4> Margin{};
    std::array<int32_t, 4> Border{};
    std::array<int32_t, 4> Padding{};
    int32_t Height = 0; // the CSS height in pixels, when not auto
    bool HeightAuto = true;
    bool WidthAuto = true; // the style gives the cell no width
    TVAlign VAlign = vaBaseLine;
    // Every edge and the height are lengths that no box, viewport or table width changes
    // (no percentage, no viewport unit). Otherwise the numbers above may go stale within
    // the layout, and the cell's style is read as before.
    bool Fixed = false;

    // Margins, borders and paddings across and down the box (TElement's inner and outer
    // deltas together).
    int32_t HorizontalExtras() const;
    int32_t VerticalExtras() const;
    // The width of the top and of the right border (THtBorderStyle::W).
    int32_t TopBorder() const;
    int32_t RightBorder() const;
    // The CSS height in pixels; 0 for auto.
    int32_t HeightPixels() const;
};

// Reads the box of a cell the table counts (display table-cell) from its style as it is.
TCellBox ReadCellBox(TTableCell* Cell);

// The box of Cell read from its style, or a copy of Previous (the box read last in the
// same walk, its cell's style unchanged since) when the two styles are alike for it:
// cells of one rule hold one record of margins and paddings and one of borders between
// them, and give neither a height nor a width.
TCellBox ReadCellBoxAfter(TTableCell* Cell, const TCellBox* Previous);

// The cell's border and inner boxes from its outer box, as TElement::CalcRects makes
// them for a table cell.
void PlaceCellBox(const TCellBox& Box);
// The same after only the bottom of the outer box moved since PlaceCellBox.
void PlaceCellBottom(const TCellBox& Box);
