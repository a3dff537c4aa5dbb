// Rows of a laid-out table: the measuring layout of the cells, the final layout at the
// column widths with the row heights, the rows stacked with the vertical spacing, and
// cells spanning rows stretched down to their last row.
#include "html/engine/document/document.h"
#include "html/engine/layout/child_ink_keep.h"
#include "html/engine/layout/flow.h"
#include "html/engine/tables/cell_reuse.h"
#include "html/engine/tables/column_pass.h"
#include "html/engine/tables/row_prefetch.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"

#include <algorithm>
#include <vector>

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

bool Hidden(const TElement* E)
{
    return E->Style()->Display() == dsNone;
}

// Lays the cell's content out in its current box, as a layout pass starts an element
// afresh; the cell keeps the width of its box. The table records what it laid out.
void LayOutContent(TTableCell* Cell, const TTableElement* Table)
{
    Cell->MinWidth = Px(Cell->Style()->MinWidth());
    Cell->CalcInnerElements();
    Cell->CalcWidth = Cell->OuterRect.Width();
    cell_reuse::LaidOut(Cell, Table->LayoutPass(), Table->KeepStamp());
}

// Where the content of a cell starts below its inner top: the room it leaves, all of it
// for bottom, half for middle and baseline, none otherwise.
void AlignContent(TTableCell* Cell, TVAlign Align)
{
    const int32_t room = Cell->InnerRect.Height() - Cell->ContentHeight;
    switch (Align) {
    case vaBaseLine:
    case vaMiddle:
        Cell->VDelta = room / 2;
        break;
    case vaBottom:
        Cell->VDelta = room;
        break;
    default:
        Cell->VDelta = 0;
        break;
    }
}

// The row across the whole table, at its CSS height when it has one.
void PlaceRowAcrossTable(TTableRow* Row)
{
    const TTableElement* T = Row->Table;
    Row->OuterRect = Rect(0, 0, T->InnerWidth, T->InnerHeight);
    if (!Row->Style()->Height.GetMeasureAuto())
        Row->OuterRect.Bottom = Row->OuterRect.Top + Px(Row->Style()->Height);
    Row->CalcRects();
}

// The column whose left edge is the cell's: its first one, or right to left (where the
// columns run leftwards) the last one it spans.
int32_t LeftEdgeColumn(const TTableElement& Table, const TTableCell& Cell)
{
    if (Table.Style()->Direction != cdRTL)
        return Cell.Col();
    const int32_t last = Cell.Col() + std::max<int32_t>(Cell.ColSpan, 1) - 1;
    return std::max(Cell.Col(), std::min(last, Table.ColCount - 1));
}

} // namespace

bool TTableRow::PlaceAcrossTable()
{
    if (Count() == 0 || !Table || Hidden(this))
        return false;
    PlaceRowAcrossTable(this);
    return true;
}

TCellWidths TTableRow::MeasureCell(const TCellBox& Box)
{
    TTableCell* const Cell = Box.Cell;
    Cell->OuterRect = InnerRect;
    if (!Box.WidthAuto) {
        const TMeasure& width = Cell->Style()->Width;
        if (width.fMUnit != muPercent)
            Cell->OuterRect.Right = Cell->OuterRect.Left + Px(width) + Box.HorizontalExtras();
    }
    PlaceCellBox(Box);
    // A relayout at another width often meets a box the widths are known for: the content
    // stays as it is, and the final layout decides whether it still fits.
    const int32_t box = Cell->InnerRect.Width();
    TCellWidths widths;
    if (cell_reuse::Recall(Cell, box, Table->KeepStamp(), widths))
        return widths;
    if (cell_reuse::MeasureAlone(Cell, box, Table->KeepStamp(), widths))
        return widths;
    LayOutContent(Cell, Table);
    widths = {Cell->ContentWidth, Cell->MinWidth, Cell->WordWidth};
    cell_reuse::Remember(Cell, Table->KeepStamp(), widths);
    return widths;
}

void TTableRow::DoCalcWidth()
{
    if (!PlaceAcrossTable())
        return;
    for (int32_t i = 0; i < Count(); ++i)
        if (TTableCell* cell = AsTableCell(Element(i)))
            MeasureCell(ReadCellBox(cell));
}

void TTableRow::DoCalcHeight(std::span<const TCellBox> Cells, std::span<const int32_t> Left,
                             std::span<const int32_t> Width)
{
    if (!Table)
        return;
    if (Count() == 0 || Hidden(this)) {
        CalcHeight = Hidden(this) ? 0 : Px(fStyle->Height);
        SpanHeight = CalcHeight;
        return;
    }
    PlaceRowAcrossTable(this);

    CalcHeight = Px(fStyle->Height);
    for (const TCellBox& box : Cells) {
        TTableCell* cell = box.Cell;
        const auto col = size_t(cell->Col());
        const bool known = col < Left.size();
        cell->CalcWidth = known && cell->ColSpan == 1 ? Width[col] : Table->ColWidth(cell->Col(), cell->ColSpan);
        const int32_t edge = LeftEdgeColumn(*Table, *cell);
        cell->OuterRect.Left = size_t(edge) < Left.size() ? Left[size_t(edge)] : Table->ColPos(edge);
        cell->OuterRect.Top = 0;
        cell->OuterRect.Right = cell->OuterRect.Left + cell->CalcWidth;
        PlaceCellBox(box);
        // Content laid out at another width may break its lines the same way at this one:
        // then only its flow's box follows, and the alignment of the lines with it.
        if (cell_reuse::Holds(cell, cell->InnerRect.Width(), Table->LayoutPass(), Table->KeepStamp()))
            cell->SelfFlow->R = cell->InnerRect;
        else
            LayOutContent(cell, Table);
        // A cell spanning rows counts in full here too.
        const int32_t extras = box.VerticalExtras();
        CalcHeight = std::max(CalcHeight, cell->ContentHeight + extras);
        if (!box.HeightAuto)
            CalcHeight = std::max(CalcHeight, box.HeightPixels() + extras);
    }
    for (const TCellBox& box : Cells) {
        TTableCell* cell = box.Cell;
        cell->CalcHeight = CalcHeight;
        cell->OuterRect.Bottom = cell->OuterRect.Top + CalcHeight;
        PlaceCellBottom(box);
        AlignContent(cell, box.VAlign);
        cell->StartLine = 0;
        cell->EndLine = 0;
    }
    // Afresh at every layout: a row that shrank is no longer hit below its bottom.
    SpanHeight = CalcHeight;
}

// The columns are known here: a cell whose content holds for its column's width is not
// laid out again (TTableRow::DoCalcHeight), and a relayout does not ask for its style and
// text. A first layout asks for them all the same: the reach of every element's paint is
// measured right after it, in the same order.
void TTableElement::PrefetchStackedRows(size_t Index, bool Kept) const
{
    const auto laysOut = [this, Kept](const TCellBox& B) {
        if (!Kept || !B.Fixed)
            return true;
        const TTableCell* cell = B.Cell;
        const int32_t inner = std::max(ColWidth(cell->Col(), cell->ColSpan) - B.HorizontalExtras(), 0);
        return !cell_reuse::Holds(cell, inner, fLayoutPass, fKeepStamp);
    };
    table_prefetch::AheadByBoxes([this](size_t i) { return RowBoxes(i); }, fRowBoxes.size() - 1, Index, laysOut);
}

void TTableElement::StackRows(const TColumnPass& Pass)
{
    const bool collapse = fStyle->BorderCollapse == bcCollapse;
    // Each cell is placed at its column: the columns' places are summed once.
    const auto columns = size_t(std::clamp(ColCount, 0, MaxTableColumns));
    std::vector<int32_t> left(columns);
    std::vector<int32_t> width(columns);
    for (size_t c = 0; c < columns; ++c) {
        left[c] = ColPos(int32_t(c));
        width[c] = ColWidth(int32_t(c), 1);
    }
    int32_t y = VCellSpacing;
    size_t index = 0; // the row's place in the walk, header rows first
    for (const TTableRowList* list : {Header.get(), Body.get()})
        for (size_t r = 0; r < list->size(); ++r, ++index) {
            PrefetchStackedRows(index, Pass.BoxesKept);
            TTableRow* row = (*list)[r];
            row->DoCalcHeight(RowBoxes(index), left, width);
            if (Pass.MarksInk) {
                // The row and its cells are in the cache now; the walk after layout would
                // read them again, cold (CalcInnerElements marks the rest).
                MarkInkUnknown(*row);
                row->SetFlag(efInkSettled, true);
            }
            row->OuterRect = Rect(0, y, InnerWidth, y + row->CalcHeight);
            row->CalcRects();
            row->StartLine = 0;
            row->EndLine = 0;
            if (Hidden(row))
                continue;
            y += row->CalcHeight + VCellSpacing;
            // Collapsed borders: the next row starts on this row's bottom border.
            if (collapse)
                y -= BorderHeight;
        }
    if (Pass.RowSpans) {
        StretchRowSpans(*Header);
        StretchRowSpans(*Body);
    }
    ContentHeight = y;
}

// A cell spanning rows reaches down to the bottom of its last row, within its own list
// (header or body); a span past the list's last row ends there.
void TTableElement::StretchRowSpans(const TTableRowList& Rows)
{
    const int32_t count = int32_t(Rows.size());
    const THtDocument* doc = Document();
    const bool marksInk = doc && doc->KeepsInk && !Paged();
    for (int32_t j = 0; j < count; ++j) {
        TTableRow* row = Rows[size_t(j)];
        if (Hidden(row))
            continue;
        for (int32_t i = 0; i < row->Count(); ++i) {
            TTableCell* cell = AsTableCell(row->Element(i));
            if (!cell || cell->RowSpan <= 1)
                continue;
            const int32_t last = int32_t(std::min<int64_t>(int64_t(j) + cell->RowSpan - 1, count - 1));
            if (last == j)
                continue;
            cell->OuterRect.Bottom = Rows[size_t(last)]->InnerRect.Bottom - row->InnerRect.Top;
            cell->CalcRects();
            LayOutContent(cell, this);
            if (marksInk)
                MarkInkUnknown(*cell); // laid out again after its row was marked
            cell->CalcHeight = cell->OuterRect.Height();
            AlignContent(cell, cell->Style()->VAlign);
            row->SpanHeight = std::max(row->SpanHeight, cell->CalcHeight);
        }
    }
}
