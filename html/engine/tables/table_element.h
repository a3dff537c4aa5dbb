#pragma once

#include "html/engine/dom/element.h"
#include "html/engine/style/measure.h"
#include "html/engine/tables/cell_box.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TFastString;
struct TColumnPass;
class TTableCell;
class TTableRow;

// The entries of a table's column tables. A table uses at most MaxTableColumns - 1
// columns: one that needs more raises "Too many table columns".
inline constexpr int32_t MaxTableColumns = 1024;

// Rows of a table in display order; the rows belong to the element tree.
using TTableRowList = std::vector<TTableRow*>;

// The element of a table. Its rows and cells stay ordinary children in the tree (directly
// or inside thead, tbody and tfoot); beside the tree the table keeps its header rows and
// its body rows (footer and generated group rows included) in display order, and gives
// every cell its first column. On that model it sorts the body by a column, groups it
// by a column under generated group rows, moves columns and styles them.
//
// The lists are made by Prepare (the layout runs it; so does every operation below that
// needs them) and are not kept up to date with the tree: rows added later are not in
// them, while a row that is freed leaves them. Header cell drags and group tags are
// TTableCell::EndDrag and DropGroupTag.
class TTableElement : public TElement
{
public:
    TTableElement();
    ~TTableElement() override;

    static THtmlNodeClass NodeClass();

    // --- Rows and columns ---
    // Builds Header and Body from the table's rows and numbers the columns. A row goes
    // to Header when it stands in a thead, or directly in the table and begins with a th
    // cell; rows of tbody and tfoot and the other direct rows go to Body.
    void Prepare();
    bool Prepared() const { return Body != nullptr; }
    // Prepare, unless the lists are made: what reads the cells' columns runs it first.
    void EnsurePrepared();
    // Gives every cell of the listed rows its first column (TColumnWalker). Raises
    // "Too many table columns" when a cell needs a column beyond MaxTableColumns - 1.
    void AssignColumns();
    // The cell starting at Col in the last header (body) row that has one; null when
    // there is none or the lists are not made.
    TTableCell* HeaderCell(int32_t Col) const;
    TTableCell* BodyCell(int32_t Col) const;
    // The left edge of column Col in the table's content frame, and the width of Span
    // columns from Col with the spacing and borders between them (whole pixels of Cols).
    // Right to left, ColPos gives the column's box mirrored inside ColumnsWidth.
    int32_t ColPos(int32_t Col) const;
    int32_t ColWidth(int32_t Col, int32_t Span) const;
    // The width the columns take with their spacing and borders: the content width.
    int32_t ColumnsWidth() const;

    // --- Sorting, grouping, columns ---
    // Sorts the body by the cells starting at Col: ascending for a new column, the
    // other way round when Col is the sort column already (Asc does not decide). The
    // header link of the column shows the direction by its class ("sort-up",
    // "sort-down"). Rows keep to their group, group rows keep their places, totals stay
    // last, rows without such a cell come first. Texts compare by the collation of the
    // format settings; cells of class "float" by number, of class "date" by date.
    void Sort(int32_t Col, bool Asc);
    int32_t SortColumn() const { return fSortCellIndex; }
    void SetSortColumn(int32_t Value) { Sort(Value, true); }
    bool SortAscending() const { return fSortAsc; }
    bool Sorted() const { return fSorted; }
    // Sorts by Col and puts a group row (class "group") before every run of equal values
    // of the column, whose cells are then hidden (tag "desc"), the header's too.
    void Group(int32_t Col);
    // Inserts a group row showing Text (escaped; "-" when blank) before body row Index.
    void AddGroupRow(int32_t Index, const QString& Text);
    // Undoes Group for the cells whose "field" attribute is ColName: their tags come
    // back, the group rows go, and the column moves to where the header cell at NewIndex
    // stands. Styles are computed and the document laid out again.
    void Ungroup(const QString& ColName, int32_t NewIndex);
    // Moves the column Index to NewIndex in every row (group rows excepted); the sort
    // column stays with its header cell; the document's AfterTableColumnMoved is told.
    void MoveColumn(int32_t Index, int32_t NewIndex);
    // Gives the body cells starting at ColumnIndex (of rows that are neither totals nor
    // group rows) the style attribute AStyle.
    void SetColumnStyle(int32_t ColumnIndex, const QString& AStyle);
    // Makes W the user width of Cell's column: the other cells starting in that column
    // lose theirs.
    void ApplyColumnUserWidth(TTableCell* Cell, int32_t W);

    // --- Layout ---
    // Lays the table out inside the box the block layout gave it: the cell spacing, the
    // columns counted again with the cells' borders, paddings and fixed widths, the
    // cells measured, the column widths fitted to the table's width (or to the content
    // and the width offered), then the rows stacked at their heights and the cells that
    // span rows stretched; last the table's size. Raises "Too many table columns" when a
    // cell needs a column beyond MaxTableColumns - 1.
    void CalcInnerElements() override;
    // A table with a width of its own: before its layout in a pass, that width; after
    // it, the width the layout gave the table (its columns with spacing, paddings,
    // borders and margins), so that the block layout keeps it instead of laying the
    // table out once more at the declared width only to come back to the same one.
    bool FixedWidth(int32_t& W) override;

    // --- Element operations ---
    // The markup; after a sort the body rows are first put in the tree in body order.
    void FastInnerHTML(TFastString& FS) override;
    // Rows and cells ask often: the left edge comes from the value Calc and Draw keep.
    int32_t GetRealLeft() const override;
    // While the header rows are repeated on a continuation page, the top of that page.
    int32_t GetRealTop() const override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    void Calc(TFlow* Flow) override;
    void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // The frame, then the header rows (repeated on every page of paged output), then the
    // body rows that fit, each only when in view. A table whose lists are not made yet
    // is painted as the block layout made it.
    void DrawTable(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    // Whether the point lies in the border box; rows and cells answer for themselves.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;
    void PageChanged() override;

    // A row that is freed leaves the lists.
    void ForgetRow(const TTableRow* Row);

    // The number of the layout in progress (or the last one), and the document's layout
    // stamp it keeps cell layouts under: 0 while nothing may be kept past it (the
    // first layout after a change, paged output, a table outside a document).
    uint32_t LayoutPass() const { return fLayoutPass; }
    uint32_t KeepStamp() const { return fKeepStamp; }

    // --- State ---
    int32_t fTempTableTop = -1;  // the page top while the header rows repeat there; else -1
    int32_t fSortCellIndex = -1; // the sort column; -1 for none
    bool fSortAsc = false;       // the direction of the last sort
    bool fSorted = false;        // the body has been sorted (the markup follows it)
    std::unique_ptr<TTableRowList> Header; // null until Prepare
    std::unique_ptr<TTableRowList> Body;
    std::array<TMeasure, MaxTableColumns> Cols; // column widths, laid out by the layout
    int32_t ColCount = 0;
    int32_t CellBorderWidth = 0; // the border attribute, for cells without a border
    int32_t CellSpacing = 2;     // the cellspacing attribute; 2 without one
    int32_t HCellSpacing = 2;    // the spacing in force: from CellSpacing and the style at layout
    int32_t VCellSpacing = 2;
    int32_t CellPadding = 0;
    int32_t BorderHeight = 0;    // the widest top border of a cell at the last layout
    int32_t BorderWidth = 0;     // the widest right border of a cell at the last layout
    int32_t FirstRow = 0;        // paged output: the first row not printed yet (header rows first)
    int32_t LastPageRow = 0;     // paged output: the last body row that fits on the page
    int32_t CachedRealLeft = 0;
    int32_t CachedRealTop = 0;
    std::array<uint16_t, MaxTableColumns> minwidths{};
    int32_t SelectedColumn = -1; // the column a designer shows outlined

private:
    // The left edge of column Col counted from the left, whatever the direction.
    int32_t LeftToRightColPos(int32_t Col) const;

    bool fLaidOut = false; // CalcInnerElements has run in the current Calc
    uint32_t fLayoutPass = 0;
    uint32_t fKeepStamp = 0;
    // The boxes of the cells in the order the layout walks them (header rows, then body
    // rows; TCellBox), and where the cells of each row start among them, with the end
    // last. Read by the first walk of a layout, or kept from the last layout while the
    // document's layout stamp fBoxStamp holds (the tree and the styles stay).
    std::vector<TCellBox> fCellBoxes;
    std::vector<uint32_t> fRowBoxes;
    uint32_t fBoxStamp = 0;

    // Takes the rows out of the lists and clears their link to the table.
    void ReleaseRows();
    // Prepare without the column numbers (the layout counts the columns itself).
    void ListRows();
    void AddRow(TTableRowList& List, TElement* E, int32_t& Counter);
    // The pixel width of column c; 0 outside the columns.
    int32_t Width(int32_t c) const;
    // Layout steps (table_layout.cpp, row_layout.cpp).
    void SizeFromStyle();
    void ComputeSpacing();
    void FirstRowPass(TColumnPass& Pass);
    bool BoxesKept() const;
    void ReadRowBoxes(TTableRow* Row, uint32_t BorderColor);
    std::span<const TCellBox> RowBoxes(size_t Index) const;
    // Ask for what the rows a few places after row Index of the walk will read, in the
    // walk that counts the columns over kept boxes and in the walk that stacks the rows.
    void PrefetchCountedRows(size_t Index) const;
    void PrefetchStackedRows(size_t Index, bool Kept) const;
    void MeasureColumns(TColumnPass& Pass);
    void MeasureCell(TColumnPass& Pass, TTableRow* Row, const TCellBox& Box);
    void FreezeColumns();
    void StackRows(const TColumnPass& Pass);
    void StretchRowSpans(const TTableRowList& Rows);
    // Paged output.
    bool Paged() const;
    bool Fits(const TTableRow* Row) const;
    void FindLastPageRow(int32_t From);
    // The height of the frame's top edge: the table's top border and padding.
    int32_t FrameTop() const;
    // Where the next page shows the table from, in its content box, when it stopped
    // before FirstRow: room for the frame's top edge and the repeated header rows above
    // that row.
    int32_t ContinuationTop() const;
};

// Whether E is a cell the table model counts: a TTableCell displayed as a table cell.
TTableCell* AsTableCell(TElement* E);
