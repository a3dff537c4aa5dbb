#pragma once

#include "html/engine/tables/cell_memo.h"

#include <cstdint>

class TTableCell;

// Reads and writes a cell's TCellMemo. Pass numbers one table layout (NextPass); Stamp is
// the document's layout stamp in force for it, 0 when nothing may be kept past it.
namespace cell_reuse {

// A number for a new table layout, never 0 and unique across tables and documents.
uint32_t NextPass();

// The cell's content has just been laid out in its inner box by table layout Pass.
void LaidOut(TTableCell* Cell, uint32_t Pass, uint32_t Stamp);
// The cell's content was laid out again outside the table layout: it no longer holds a
// recorded layout.
void Forget(TTableCell* Cell);
// Whether the content the cell holds is the layout an inner box Width wide would give it.
bool Holds(const TTableCell* Cell, int32_t Width, uint32_t Pass, uint32_t Stamp);

// The widths of a single-column cell measured in an inner box Box wide, when a measuring
// layout under Stamp tells them for that box.
bool Recall(const TTableCell* Cell, int32_t Box, uint32_t Stamp, TCellWidths& Widths);
// The widths of a single-column cell of auto width holding one plain run whose text fits
// an inner box Box wide on one line, measured without a layout: the run is laid out once,
// at its column's width (TTableRow::DoCalcHeight). Kept as Remember keeps them when the
// cell's lengths hold at any width. False for any other cell.
bool MeasureAlone(TTableCell* Cell, int32_t Box, uint32_t Stamp, TCellWidths& Widths);
// Keeps the widths that the cell's measuring layout just gave, when that layout is one
// that every box wide enough for it gives (TCellMemo::Lasting).
void Remember(TTableCell* Cell, uint32_t Stamp, const TCellWidths& Widths);

} // namespace cell_reuse
