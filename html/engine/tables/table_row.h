#pragma once

#include "html/engine/dom/element.h"
#include "html/engine/tables/cell_box.h"
#include "html/engine/tables/cell_memo.h"

#include <cstdint>
#include <span>

class TTableCell;
class TTableElement;

// The element of a table row: its cells are its children.
class TTableRow : public TElement
{
public:
    TTableRow();
    ~TTableRow() override;

    static THtmlNodeClass NodeClass();

    // The first cell that starts in column Index; null when none does (a cell spanning
    // over Index from an earlier column is not it).
    TTableCell* Cells(int32_t Index) const;
    // Moves the cell starting at Index to where the cell starting at NewIndex stands:
    // before it when moving left, after it when moving right. Nothing unless both exist.
    void MoveCell(int32_t Index, int32_t NewIndex);

    // The row's box with the height of the cells spanning down from it.
    bool InView() const override;
    // A row is hit only through its cells.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Paints the row's cells, each in the box the table layout gave it.
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    // The measuring layout: every cell's content laid out across the whole row (or at
    // the cell's own fixed width), so that it tells its preferred and minimum widths.
    void DoCalcWidth();
    // Its two steps: the row across the table (false for a row without cells to lay
    // out), and one cell (of box Box) measured in it, which tells its widths. A cell of
    // text alone whose widths are known for its box (TCellMemo) is not laid out again.
    bool PlaceAcrossTable();
    TCellWidths MeasureCell(const TCellBox& Box);
    // The final layout of the row's cells, of boxes Cells: every cell at its columns,
    // laid out at their width; the row as high as its tallest cell (and its own CSS
    // height), every cell stretched to it with its content aligned vertically. A cell of
    // text alone keeps the content it holds (from the measuring or an earlier layout)
    // when its lines break the same way at its column's width.
    // Left and Width: every column's left edge and its width for a cell of one column
    // (the table's ColPos and ColWidth), found once for all the rows.
    void DoCalcHeight(std::span<const TCellBox> Cells, std::span<const int32_t> Left, std::span<const int32_t> Width);

    // Paged output: cuts the row's cells at the bottom of the last row that fits on the
    // page (the table's LastPageRow); the cut stays until the next layout.
    void UpdateRowspans();

    // Paged output: whether the last paint printed all of every cell (a row taller than
    // a page is printed in slices).
    bool CellsDrawn();

    // The height the row and the cells spanning down from it take; a row the table
    // layout has not measured yet counts with its own box.
    int32_t SpanExtent() const;

    int32_t Row = 0;        // the row's number in the order Prepare met the rows
    int32_t SpanHeight = 0; // the row's height with the cells that span further down
    TTableElement* Table = nullptr; // set while the row is in the table's lists
};
