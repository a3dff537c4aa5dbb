#pragma once

#include "html/engine/tables/column_pass.h"

#include <cstdint>

// Turns the columns a table counted and measured into whole pixels, by one of three ways:
//   FitFixed       every column's width is given (by a cell or the user): the columns are
//                  fitted into the table's InnerWidth, percentages of what the spacing
//                  leaves, the rounding carried from column to column;
//   FitTableWidth  the table's width is given: fixed columns keep theirs, percentages
//                  are of the room the free columns' minimum widths leave, the free
//                  columns share the rest by their preferred widths, none below its
//                  minimum;
//   FitContent     the table's width is auto: the free columns get their preferred widths
//                  when the width offered allows, else give up width in proportion to
//                  what they can spare down to their minimum; percentages are of the
//                  table's InnerWidth, which follows the width chosen.
// Columns, min widths and preferred widths are read from the table and the pass; the
// table's InnerWidth and CalcWidth are set as each way says. A table narrower than its
// own spacing gets columns of 0 px.
class TColumnWidths
{
public:
    TColumnWidths(TTableElement& Table, TColumnPass& Pass);

    // After measuring: the preferred width is never below the minimum; every free column
    // takes its preferred width, and a column fixed in pixels needs no more than that.
    void Merge();
    void FitFixed();
    void FitTableWidth();
    void FitContent();

private:
    int32_t Width(int32_t c) const;
    void SetPixels(int32_t c, int32_t N);
    bool IsFixed(int32_t c) const { return fPass.Fixed[size_t(c)] != 0; }
    bool IsPercent(int32_t c) const;
    int32_t Min(int32_t c) const { return fTable.minwidths[size_t(c)]; }
    int32_t Pref(int32_t c) const { return fPass.Pref[size_t(c)]; }
    // The table's padding, margins and borders, left and right.
    int32_t TableExtras() const;
    // The right edge of the last column, left to right, spacing and borders included.
    int32_t ColumnsRight() const;
    void ZeroColumns();
    // The percentage columns take Base as their base.
    void SetPercentBase(int32_t Base);
    // The table's InnerWidth, which the percentage columns are shares of.
    void SetInnerWidth(int32_t Value);
    // A cell spanning Span columns from First that needs Need pixels widens the free
    // columns it spans (fixing them) when they are too narrow together.
    void SpreadSpan(int32_t First, int32_t Span, int32_t Need);
    void SpreadSpans();
    // The free columns share Left by their preferred widths, none below its minimum.
    void ShareOutFree(float Left);

    TTableElement& fTable;
    TColumnPass& fPass;
    const int32_t N; // the table's ColCount
    float FixedSum = 0;
    float PctSum = 0;
    int32_t FreeCount = 0;
    int32_t FreeSum = 0;
};
