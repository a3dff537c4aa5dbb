// The table's layout: spacing, the columns counted with the cells' borders, paddings and
// fixed widths, the cells measured, the column widths, then the rows (row_layout.cpp)
// and the table's size.
#include "html/engine/document/document.h"
#include "html/engine/layout/child_ink_keep.h"
#include "html/engine/layout/flow.h"
#include "html/engine/tables/cell_reuse.h"
#include "html/engine/tables/column_pass.h"
#include "html/engine/tables/column_walker.h"
#include "html/engine/tables/column_widths.h"
#include "html/engine/tables/row_prefetch.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "platform/runtime/on_exit.h"

#include <algorithm>

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

int32_t HorizontalExtras(const TElement* E)
{
    return E->InnerDeltaX() + E->OuterDeltaX();
}

int32_t VerticalExtras(const TElement* E)
{
    return E->InnerDeltaY() + E->OuterDeltaY();
}

// A line is drawn on some side: a border object with a side whose line style is not
// none and a side whose width is above 0.
bool HasVisibleBorder(const TElementStyle& S)
{
    if (!S.fBorder)
        return false;
    const auto& sides = S.fBorder->B;
    return std::any_of(sides.begin(), sides.end(), [](const THtBorderStyle& B) { return B.LineStyle != lsNone; }) &&
           std::any_of(sides.begin(), sides.end(), [](const THtBorderStyle& B) { return B.Width.fValue > 0; });
}

} // namespace

void TTableElement::SizeFromStyle()
{
    if (fStyle->Width.GetMeasureAuto())
        CalcWidth = HorizontalExtras(this);
    if (fStyle->Height.GetMeasureAuto())
        CalcHeight = VerticalExtras(this);
    ContentWidth = 0;
    ContentHeight = 0;
}

// From the attribute and the current style at every layout, so that a restyle takes
// effect: collapsed borders have no spacing; a cellspacing attribute other than 2 wins
// over the CSS border spacing.
void TTableElement::ComputeSpacing()
{
    HCellSpacing = CellSpacing;
    VCellSpacing = CellSpacing;
    if (fStyle->BorderCollapse == bcCollapse) {
        HCellSpacing = 0;
        VCellSpacing = 0;
    } else if (CellSpacing == 2) {
        // Held to the range of the attribute, so that sums over the columns stay small.
        if (fStyle->BorderSpacingX().fValue > -1)
            HCellSpacing = std::clamp(Px(fStyle->BorderSpacingX()), 0, 0xFFFF);
        if (fStyle->BorderSpacingY().fValue > -1)
            VCellSpacing = std::clamp(Px(fStyle->BorderSpacingY()), 0, 0xFFFF);
    }
}

namespace {

// Whether a cell gives its column a width: a user width (single column) or a CSS width.
bool GivesWidth(const TTableCell* Cell)
{
    return (Cell->Rare().FUserWidth != 0 && Cell->ColSpan == 1) || !Cell->Style()->Width.GetMeasureAuto();
}

// The cells need measuring unless every column gets its width from a cell. That is known
// only after the last row; a first row with a cell that gives no width makes it likely,
// and then the cells are measured while they are visited anyway.
bool MeasureWhileCounting(const TTableRowList& Header, const TTableRowList& Body)
{
    for (const TTableRowList* list : {&Header, &Body})
        for (TTableRow* row : *list) {
            bool cells = false;
            for (int32_t i = 0; i < row->Count(); ++i)
                if (const TTableCell* cell = AsTableCell(row->Element(i))) {
                    if (!GivesWidth(cell))
                        return true;
                    cells = true;
                }
            if (cells)
                return false;
        }
    return false;
}

} // namespace

// Lays the cell's content out across its row and keeps, for its column, the widest
// content and the widest minimum of the single-column cells.
void TTableElement::MeasureCell(TColumnPass& Pass, TTableRow* Row, const TCellBox& Box)
{
    const TCellWidths widths = Row->MeasureCell(Box);
    const TTableCell* cell = Box.Cell;
    if (cell->ColSpan != 1)
        return;
    const size_t c = size_t(cell->Col());
    const int32_t extras = Box.HorizontalExtras();
    Pass.Pref[c] = std::max(Pass.Pref[c], SaturatedWidth(int64_t(widths.Content) + extras));
    const int64_t min = std::max(widths.Min, widths.Word);
    minwidths[c] = std::max(minwidths[c], SaturatedWidth(min + extras));
}

// The boxes read at the last layout still hold: its stamp is in force, and the lists
// have the rows they had.
bool TTableElement::BoxesKept() const
{
    return fKeepStamp != 0 && fBoxStamp == fKeepStamp && fRowBoxes.size() == Header->size() + Body->size() + 1;
}

// Gives the row's cells the table's border and padding where they have none, then reads
// their boxes.
void TTableElement::ReadRowBoxes(TTableRow* Row, uint32_t BorderColor)
{
    for (int32_t i = 0; i < Row->Count(); ++i) {
        TTableCell* cell = AsTableCell(Row->Element(i));
        if (!cell)
            continue;
        TElementStyle* s = cell->Style();
        if (CellBorderWidth != 0 && !HasVisibleBorder(*s))
            s->SetSolidBorder(CellBorderWidth, BorderColor);
        if (CellPadding != 0)
            for (size_t side = 0; side < 4; ++side)
                if (s->Padding()[side].fValue == 0)
                    s->NeedBox().Padding[side].SetMeasureValue(float(CellPadding));
        fCellBoxes.push_back(ReadCellBoxAfter(cell, fCellBoxes.empty() ? nullptr : &fCellBoxes.back()));
    }
    fRowBoxes.push_back(uint32_t(fCellBoxes.size()));
}

// The boxes of the cells of the row at Index of the walk.
std::span<const TCellBox> TTableElement::RowBoxes(size_t Index) const
{
    return std::span<const TCellBox>(fCellBoxes).subspan(fRowBoxes[Index], fRowBoxes[Index + 1] - fRowBoxes[Index]);
}

// In a walk over kept boxes the cells' widths are mostly known (TCellMemo): their
// content is seldom laid out.
void TTableElement::PrefetchCountedRows(size_t Index) const
{
    table_prefetch::AheadByBoxes([this](size_t i) { return RowBoxes(i); }, fRowBoxes.size() - 1, Index,
                                 [](const TCellBox&) { return false; });
}

// Counts the columns again (freeing the columns of row spans row by row, as the column
// numbers do), gives cells the table's border and padding and reads their boxes (unless
// the last layout's hold), collects the widest cell borders and fixes the columns whose
// width a cell gives. Measures the cells on the way when that is likely to be needed.
void TTableElement::FirstRowPass(TColumnPass& Pass)
{
    BorderWidth = 0;
    BorderHeight = 0;
    const uint32_t borderColor = fStyle->GetBorder(0)->Color;
    Pass.Measured = MeasureWhileCounting(*Header, *Body);
    const bool kept = BoxesKept();
    Pass.BoxesKept = kept;
    if (!kept) {
        // Until the walk ends, nothing is kept: a walk that raises leaves no boxes.
        fBoxStamp = 0;
        fCellBoxes.clear();
        fRowBoxes.assign(1, 0);
    }
    TColumnWalker walker(ColCount);
    size_t index = 0; // the row's place in the walk, header rows first
    for (const TTableRowList* list : {Header.get(), Body.get()})
        for (size_t r = 0; r < list->size(); ++r, ++index) {
            if (kept)
                PrefetchCountedRows(index);
            else
                table_prefetch::Ahead(*list, r);
            TTableRow* row = (*list)[r];
            row->UpdateContainer();
            walker.NextRow();
            const bool measure = Pass.Measured && row->PlaceAcrossTable();
            if (!kept)
                ReadRowBoxes(row, borderColor);
            for (const TCellBox& box : RowBoxes(index)) {
                TTableCell* cell = box.Cell;
                const int32_t col = walker.PlaceCell(cell->ColSpan, cell->RowSpan);
                cell->SetCol(col);
                // The row, a box, is the container of its cells: only a cell that has
                // another looks for it again.
                if (cell->Container != row || row->Style()->Display() == dsNone)
                    cell->UpdateContainer();
                Pass.RowSpans = Pass.RowSpans || cell->RowSpan > 1;
                BorderWidth = std::max(BorderWidth, box.RightBorder());
                BorderHeight = std::max(BorderHeight, box.TopBorder());
                uint16_t& fixed = Pass.Fixed[size_t(col)];
                if (cell->Rare().FUserWidth != 0 && cell->ColSpan == 1) {
                    fixed = 1;
                    Cols[size_t(col)] = TMeasure::Pixels(float(cell->InnerDeltaX() + cell->Rare().FUserWidth));
                } else if (!fixed && !box.WidthAuto) {
                    // The first cell with a width gives its whole length (unit, style),
                    // also when it spans further columns.
                    fixed = 1;
                    Cols[size_t(col)] = cell->Style()->Width;
                }
                if (measure)
                    MeasureCell(Pass, row, box);
            }
        }
    fBoxStamp = fKeepStamp;
}

void TTableElement::MeasureColumns(TColumnPass& Pass)
{
    if (Pass.Measured)
        return;
    size_t index = 0;
    for (const TTableRowList* list : {Header.get(), Body.get()})
        for (TTableRow* row : *list) {
            const std::span<const TCellBox> boxes = RowBoxes(index++);
            if (!row->PlaceAcrossTable())
                continue;
            for (const TCellBox& box : boxes)
                MeasureCell(Pass, row, box);
        }
    Pass.Measured = true;
}

// The columns become whole pixels of their own, so that they stay as laid out (a
// percentage no longer follows the table's inner width) and hold no cell's style.
void TTableElement::FreezeColumns()
{
    for (int32_t c = 0; c < std::min(ColCount, MaxTableColumns); ++c)
        Cols[size_t(c)] = TMeasure::Pixels(float(Cols[size_t(c)].MeasureToPixels()));
}

void TTableElement::CalcInnerElements()
{
    ColCount = 0;
    FirstRow = 0;
    fLayoutPass = cell_reuse::NextPass();
    const THtDocument* doc = Document();
    fKeepStamp = doc && !Paged() ? doc->LayoutKeepStamp() : 0;
    if (Count() == 0) {
        SizeFromStyle();
        return;
    }
    ComputeSpacing();
    // The first row pass numbers the columns as Prepare would.
    if (!Body)
        ListRows();

    TColumnPass pass;
    pass.Clear();
    pass.MarksInk = doc && doc->KeepsInk && !Paged();
    minwidths.fill(0);
    const TOnExit freeze([this] { FreezeColumns(); });
    FirstRowPass(pass);
    // A table without cells is sized like one without children.
    if (ColCount == 0) {
        SizeFromStyle();
        return;
    }

    const int32_t fixedCount = int32_t(std::count(pass.Fixed.begin(), pass.Fixed.begin() + ColCount, uint16_t(1)));
    const bool autoWidth = fStyle->Width.GetMeasureAuto();
    const bool percent = std::any_of(Cols.begin(), Cols.begin() + ColCount,
                                     [](const TMeasure& M) { return M.fMUnit == muPercent && !M.GetMeasureAuto(); });
    TColumnWidths widths(*this, pass);
    if (fixedCount == ColCount && !autoWidth) {
        InnerWidth = Px(fStyle->Width) - InnerDeltaX();
        widths.FitFixed();
    } else if (fixedCount == ColCount && !percent) {
        float sum = 0;
        for (int32_t c = 0; c < ColCount; ++c)
            sum += float(Width(c));
        InnerWidth = PixelsOf(sum);
        widths.FitFixed();
    } else {
        MeasureColumns(pass);
        widths.Merge();
        if (autoWidth)
            widths.FitContent();
        else
            widths.FitTableWidth();
    }
    FreezeColumns();

    ContentWidth = ColumnsWidth();
    // The rows are as wide as the columns, so that every cell lies inside its row.
    InnerWidth = ContentWidth;
    StackRows(pass);

    CalcWidth = ContentWidth + HorizontalExtras(this);
    CalcHeight = ContentHeight + VerticalExtras(this);
    OuterRect.Right = OuterRect.Left + CalcWidth;
    CalcRects();
    // The rows are placed by their boxes, not by lines: the table's flow keeps one empty
    // line that every row is painted from.
    TFlow* flow = EnsureSelfFlow();
    flow->R = InnerRect;
    flow->Reset(true);
    flow->GetLine(0)->Height = 0;
    flow->ContentWidth = ContentWidth;
    fLaidOut = true;
    if (pass.MarksInk) {
        // The rows marked themselves as they were stacked: the table, its row groups and
        // the text between rows are marked here, and the walk after layout passes the
        // table by.
        MarkInkUnknownRest(*this);
        SetFlag(efInkSettled, true);
    }
}

bool TTableElement::FixedWidth(int32_t& W)
{
    if (!TElement::FixedWidth(W))
        return false;
    if (fLaidOut)
        W = OuterRect.Width();
    return true;
}
