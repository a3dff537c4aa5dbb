#pragma once

#include "html/engine/dom/element.h"
#include "html/engine/tables/cell_memo.h"

#include <cstdint>

class TTableElement;

// The element of td and th.
class TTableCell : public TElement
{
public:
    TTableCell();

    static THtmlNodeClass NodeClass();

    // The table the cell belongs to: its row's, else the nearest table above it.
    TTableElement* Table() const;
    // The first column the cell occupies (valid after the table numbered its columns).
    int32_t Col() const { return fCol; }
    void SetCol(int32_t Value);
    // The number of the cell's row; -1 outside a row.
    int32_t Row() const;

    // A single-column cell's width becomes its column's, here and in the tables of the
    // document that share the table's id.
    void SetUserWidth(int32_t Value) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Nothing for a cell of a row its table lays out: the table sizes and places it. A
    // cell outside any table's rows is laid out as a block.
    void CalcBlock(TFlow* Flow) override;
    // A header cell dropped on another header cell of its row moves its column there;
    // dropped on the table's group box ("table-group-box") it groups the table by its
    // column and leaves a group tag in the box.
    void EndDrag(int32_t X, int32_t Y) override;
    // A cell of the table's selected column is outlined as a designer-selected element.
    void DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    // What the table layout keeps of the cell's content between its layouts. The fields
    // after it take the room its flags leave at its end: a document may hold a cell per
    // node or two.
    [[no_unique_address]] TCellMemo Memo;
    uint16_t fCol = 0;
    uint16_t ColSpan = 1;
    uint16_t RowSpan = 1;
};
