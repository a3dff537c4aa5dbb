/*
 * Hands out columns from left to right using one array of the last row each column is taken in, so
 * a rowspan ends by itself as the row number passes it.
 */
#include "html/engine/tables/column_walker.h"

#include "platform/runtime/exception.h"

#include <algorithm>

TColumnWalker::TColumnWalker(int32_t& ColCount) : fColCount(ColCount)
{
    fCoveredUntil.fill(-1);
}

void TColumnWalker::NextRow()
{
    ++fRow;
    fCursor = -1;
}

int32_t TColumnWalker::PlaceCell(int32_t ColSpan, int32_t RowSpan)
{
    if (fRow < 0)
        NextRow();
    int32_t col = fCursor + 1;
    while (col < MaxTableColumns && fCoveredUntil[size_t(col)] >= fRow)
        ++col;
    // The last entry of the column tables stays unused: fColCount stays below it.
    if (col >= MaxTableColumns - 1)
        throw Exception(QStringLiteral("Too many table columns"));
    const int32_t span = std::clamp(ColSpan, 1, MaxTableColumns - 1 - col);
    // Added in 64 bits, since a huge RowSpan would overflow; row 2 with RowSpan 3 gives 4, so row
    // 5 finds the column free.
    const int64_t lastRow = std::min<int64_t>(int64_t(fRow) + std::max(RowSpan, 1) - 1, INT32_MAX);
    std::fill_n(fCoveredUntil.begin() + col, span, int32_t(lastRow));
    fCursor = col + span - 1;
    fColCount = std::max(fColCount, fCursor + 1);
    return col;
}
