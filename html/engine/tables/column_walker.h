#pragma once

#include "html/engine/tables/table_element.h"

#include <array>
#include <cstdint>

// Finds the first column of every cell of a table, row after row: a cell takes the next
// column to the right that no cell of an earlier row covers with its rowspan. A covered
// column is passed over in each row the span reaches, and is free again in the rows
// after it, however many cells those rows have.
//
// ColCount grows with the columns used, up to MaxTableColumns - 1: a cell that needs a
// column beyond raises Exception "Too many table columns", while a column span is cut
// where the columns end.
class TColumnWalker
{
public:
    explicit TColumnWalker(int32_t& ColCount);

    // Starts the next row (the first call starts the first).
    void NextRow();
    // The first column of the row's next cell; ColSpan and RowSpan below 1 count as 1.
    int32_t PlaceCell(int32_t ColSpan, int32_t RowSpan);

private:
    int32_t& fColCount;
    int32_t fRow = -1;
    int32_t fCursor = -1; // the last column the row's cells took
    std::array<int32_t, MaxTableColumns> fCoveredUntil; // the last row each column is taken in
};
