// Column operations: moving a column, a column style, user widths of columns.
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"

#include <vector>

namespace {

// Where a column at Column stands after the column Index moved to NewIndex.
int32_t ColumnAfterMove(int32_t Column, int32_t Index, int32_t NewIndex)
{
    // Moving column 1 to 3 sends 1 to 3, shifts 2 to 1 and 3 to 2, and leaves 0 and 4 alone;
    // moving 3 to 1 shifts 1 and 2 up by one instead.
    if (Column == Index)
        return NewIndex;
    if (Index < Column && Column <= NewIndex)
        return Column - 1;
    if (NewIndex <= Column && Column < Index)
        return Column + 1;
    return Column;
}

} // namespace

void TTableElement::MoveColumn(int32_t Index, int32_t NewIndex)
{
    EnsurePrepared();
    // Looked up before any cell moves, while fSortCellIndex still matches the cells' numbers. It
    // is null when no header row has a cell starting there, and the new index is then computed.
    TTableCell* sortHeader = fSortCellIndex >= 0 ? HeaderCell(fSortCellIndex) : nullptr;
    for (TTableRow* row : *Header)
        row->MoveCell(Index, NewIndex);
    for (TTableRow* row : *Body)
        if (!row->HasClass(u"group"))
            row->MoveCell(Index, NewIndex);
    // The moved cells carry their old numbers until this runs, so Col() of the sort header is read
    // only afterwards.
    AssignColumns();
    // The sort column stays with its header cell.
    if (sortHeader)
        fSortCellIndex = sortHeader->Col();
    else if (fSortCellIndex >= 0)
        fSortCellIndex = ColumnAfterMove(fSortCellIndex, Index, NewIndex);
    THtDocument* doc = Document();
    if (!doc)
        return;
    if (doc->AfterTableColumnMoved)
        doc->AfterTableColumnMoved(this, Index, NewIndex);
    doc->SetChanged(true);
    doc->NeedRecalc = true;
}

void TTableElement::SetColumnStyle(int32_t ColumnIndex, const QString& AStyle)
{
    EnsurePrepared();
    // Only body rows are styled, and a row where a wider cell merely covers the column has no cell
    // starting there and is passed over.
    for (TTableRow* row : *Body) {
        if (row->HasClass(u"total") || row->HasClass(u"group"))
            continue;
        if (TTableCell* cell = row->Cells(ColumnIndex)) {
            cell->SetAttr(QStringLiteral("style"), AStyle);
            // The next style pass reads the new attribute.
            if (cell->Rare().SelfStyleSheet)
                cell->NeedRare().SelfStyleSheet.reset();
            cell->SetFlag(efSelfStyleProcessed, false);
        }
    }
    SetStyleCalculated(false);
    if (THtDocument* doc = Document()) {
        doc->SetChanged(true);
        doc->NeedRecalc = true;
        doc->NeedRepaint = true;
    }
}

void TTableElement::ApplyColumnUserWidth(TTableCell* Cell, int32_t W)
{
    if (!Cell || W == Cell->Rare().FUserWidth)
        return;
    // The layout takes a user width only from single-column cells, and the last one it meets in a
    // column wins. With 80 set on a header cell and 120 left on a body cell, the column would get
    // 120, so the others are cleared first.
    if (Cell->ColSpan == 1) {
        EnsurePrepared();
        const int32_t col = Cell->Col();
        for (const TTableRowList* list : {Header.get(), Body.get()})
            for (TTableRow* row : *list)
                for (int32_t i = 0; i < row->Count(); ++i)
                    if (TTableCell* other = AsTableCell(row->Element(i)); other && other->Col() == col)
                        if (other->Rare().FUserWidth != 0)
                            other->NeedRare().FUserWidth = 0;
    }
    // Set after the loop, which clears this cell's own width too.
    Cell->NeedRare().FUserWidth = W;
}

void TTableCell::SetUserWidth(int32_t Value)
{
    if (Value == Rare().FUserWidth)
        return;
    TTableElement* table = Table();
    if (table && ColSpan == 1) {
        table->EnsurePrepared();
        table->ApplyColumnUserWidth(this, Value);
        // Tables sharing the id share their column widths.
        const QString id = table->Id();
        THtDocument* doc = Document();
        if (!id.isEmpty() && doc) {
            std::vector<TElement*> same;
            doc->GetElementsbyID(id, same);
            for (TElement* e : same) {
                auto* other = dynamic_cast<TTableElement*>(e);
                if (!other || other == table)
                    continue;
                // Header is null until the lists are made, and the next line dereferences it.
                other->EnsurePrepared();
                // The body is consulted only when the table has no header rows. Going through
                // ApplyColumnUserWidth rather than SetUserWidth keeps the change from spreading
                // back to the tables with this id.
                TTableCell* cell = !other->Header->empty() ? other->HeaderCell(Col()) : other->BodyCell(Col());
                if (cell)
                    other->ApplyColumnUserWidth(cell, Value);
            }
        }
    }
    TElement::SetUserWidth(Value);
}
