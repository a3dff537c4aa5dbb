#include "html/engine/tables/column_walker.h"

#include "platform/exception.h"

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
    // Covered columns all lie below fColCount, which stays below MaxTableColumns.
    int32_t col = fCursor + 1;
    while (col < MaxTableColumns && fCoveredUntil[col] >= fRow)
        ++col;
    if (col >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    const int32_t span = std::clamp(ColSpan, 1, MaxTableColumns - col);
    const int32_t lastRow = int32_t(std::min<int64_t>(int64_t(fRow) + std::max(RowSpan, 1) - 1, INT32_MAX));
    std::fill_n(fCoveredUntil.begin() + col, span, lastRow);
    fCursor = col + span - 1;
    fColCount = std::max(fColCount, fCursor + 1);
    if (fColCount >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    return col;
}
