/*
 * Turns a cell's style into whole-pixel edges and then into the cell's rectangles. ReadCellBox, or
 * ReadCellBoxAfter with the box read before it, fills a TCellBox; the extras, border and height
 * queries answer from it, and PlaceCellBox writes the cell's rectangles once its outer one is set.
 * A box that is not Fixed carries no pixel numbers, so those questions go back to the cell or its
 * style.
 */
#include "html/engine/tables/cell_box.h"

#include "html/engine/tables/table_cell.h"

#include <algorithm>

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

// Whether every length the box reads converts the same at any time while the style stays.
bool FixedLengths(const TElementStyle& S)
{
    // Width is not looked at, because the box keeps only whether it is auto, not its pixels.
    for (size_t i = 0; i < 4; ++i)
        if (S.Margin()[i].MeasureIsRelative() || S.Padding()[i].MeasureIsRelative() ||
            S.GetBorder(int32_t(i))->Width.MeasureIsRelative())
            return false;
    return !S.Height.MeasureIsRelative();
}

} // namespace

int32_t TCellBox::HorizontalExtras() const
{
    if (!Fixed)
        return Cell->InnerDeltaX() + Cell->OuterDeltaX();
    return Margin[1] + Margin[3] + Border[1] + Border[3] + Padding[1] + Padding[3];
}

int32_t TCellBox::VerticalExtras() const
{
    if (!Fixed)
        return Cell->InnerDeltaY() + Cell->OuterDeltaY();
    return Margin[0] + Margin[2] + Border[0] + Border[2] + Padding[0] + Padding[2];
}

int32_t TCellBox::TopBorder() const
{
    return Fixed ? Border[0] : Cell->Style()->GetBorder(0)->W();
}

int32_t TCellBox::RightBorder() const
{
    return Fixed ? Border[1] : Cell->Style()->GetBorder(1)->W();
}

int32_t TCellBox::HeightPixels() const
{
    if (HeightAuto)
        return 0;
    return Fixed ? Height : Px(Cell->Style()->Height);
}

TCellBox ReadCellBox(TTableCell* Cell)
{
    const TElementStyle& s = *Cell->Style();
    TCellBox box;
    box.Cell = Cell;
    box.HeightAuto = s.Height.GetMeasureAuto();
    box.WidthAuto = s.Width.GetMeasureAuto();
    box.VAlign = s.VAlign;
    box.Fixed = FixedLengths(s);
    // The edges and Height stay 0 here, so readers must test Fixed before using them.
    if (!box.Fixed)
        return box;
    for (size_t i = 0; i < 4; ++i) {
        box.Margin[i] = Px(s.Margin()[i]);
        box.Border[i] = s.GetBorder(int32_t(i))->W();
        box.Padding[i] = Px(s.Padding()[i]);
    }
    box.Height = Px(s.Height);
    return box;
}

TCellBox ReadCellBoxAfter(TTableCell* Cell, const TCellBox* Previous)
{
    if (!Previous || !Previous->HeightAuto || !Previous->WidthAuto)
        return ReadCellBox(Cell);
    const TElementStyle& s = *Cell->Style();
    const TElementStyle& p = *Previous->Cell->Style();
    // The same records are the same lengths, converted alike: a record that is not
    // shared keeps the style it converts for.
    if (&s.Margin() != &p.Margin() || s.GetBorder(0) != p.GetBorder(0) || !s.Height.GetMeasureAuto() ||
        !s.Width.GetMeasureAuto() || s.VAlign != Previous->VAlign)
        return ReadCellBox(Cell);
    // Only the cell differs. Fixed is copied too: the copy of a box that is not Fixed asks its own
    // cell.
    TCellBox box = *Previous;
    box.Cell = Cell;
    return box;
}

namespace {

// A box whose lengths may go stale is placed from its style, as TElement::CalcRects does.
bool PlacedFromStyle(const TCellBox& Box)
{
    if (Box.Fixed)
        return false;
    Box.Cell->CalcRects();
    return true;
}

} // namespace

void PlaceCellBox(const TCellBox& Box)
{
    if (PlacedFromStyle(Box))
        return;
    TTableCell* cell = Box.Cell;
    TRect& border = cell->BorderRect;
    border = cell->OuterRect;
    border.Top += Box.Margin[0];
    border.Right -= Box.Margin[1];
    border.Bottom -= Box.Margin[2];
    border.Left += Box.Margin[3];
    TRect& inner = cell->InnerRect;
    // Example: an outer box from 0 to 100 across with margins 2, borders 1 and paddings 4 gives a
    // border box from 2 to 98 and an inner box from 7 to 93, so InnerWidth is 86.
    inner = border;
    inner.Top += Box.Border[0] + Box.Padding[0];
    inner.Right -= Box.Border[1] + Box.Padding[1];
    inner.Bottom -= Box.Border[2] + Box.Padding[2];
    inner.Left += Box.Border[3] + Box.Padding[3];
    // Edges larger than the box leave it empty, never inverted.
    for (TRect* R : {&border, &inner}) {
        // With Left at 8 and Right at 2, Right is raised to 8 and the width is 0.
        R->Right = std::max(R->Right, R->Left);
        R->Bottom = std::max(R->Bottom, R->Top);
    }
    cell->InnerWidth = inner.Width();
    cell->InnerHeight = inner.Height();
}

void PlaceCellBottom(const TCellBox& Box)
{
    if (PlacedFromStyle(Box))
        return;
    TTableCell* cell = Box.Cell;
    TRect& border = cell->BorderRect;
    TRect& inner = cell->InnerRect;
    // Both tops are those PlaceCellBox left, so it must have run first. The border's bottom is set
    // before the inner one, which is measured from it.
    border.Bottom = std::max(cell->OuterRect.Bottom - Box.Margin[2], border.Top);
    inner.Bottom = std::max(border.Bottom - Box.Border[2] - Box.Padding[2], inner.Top);
    cell->InnerHeight = inner.Height();
}
