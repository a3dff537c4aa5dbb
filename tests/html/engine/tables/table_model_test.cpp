// The table model: which rows are header rows, row numbers, the columns of cells, cell
// lookups, column geometry and the table's attributes.
#include "html/engine/support/cascade_test_util.h"
#include "html/engine/support/table_test_util.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

struct TTable
{
    // Page is declared before T because T is looked up in it while the members are initialised.
    // Preparing here means that a table which cannot be prepared throws out of the constructor.
    explicit TTable(const QString& html) : Page(html), T(FirstTable(Page.Doc)) { T->Prepare(); }
    explicit TTable(const char* html) : TTable(QString::fromUtf8(html)) {}

    TStyledDocument Page;
    TTableElement* T;
};

// One row of n equal cells, where row is the markup of a single cell. Cells and row are left open
// for the parser to close.
QString Cells(const char* row, int n)
{
    QString html = QStringLiteral("<tr>");
    for (int i = 0; i < n; ++i)
        html += QString::fromUtf8(row);
    return html;
}

} // namespace

TEST(TableRows, HeaderRowsBeginWithThOrStandInThead)
{
    TTable t("<table>"
             "<tr> <TH>a</TH><td>x</td></tr>"
             "<tr><td>b</td><th>x</th></tr>"
             "<thead><tr><td>c</td></tr></thead>"
             "<tfoot><tr><td>f</td></tr></tfoot>"
             "<tbody><tr><td>d</td></tr></tbody>"
             "<tr></tr>"
             "</table>");
    // White space before the first th does not matter, but a th after a td does not make a header
    // row. Rows of tfoot are listed where they are met, here before those of tbody, and the row
    // without cells is listed too, which gives the trailing space.
    EXPECT_EQ(RowsText(*t.T->Header), "a:x c");
    EXPECT_EQ(RowsText(*t.T->Body), "b:x f d ");
    // Numbered in the order the rows were met; every listed row knows its table.
    std::vector<int32_t> numbers;
    for (const TTableRowList* list : {t.T->Header.get(), t.T->Body.get()})
        for (const TTableRow* row : *list) {
            numbers.push_back(row->Row);
            EXPECT_EQ(row->Table, t.T);
        }
    // Header rows come first in this vector: 0 and 2, then the body's 1, 3, 4 and 5. A row's
    // number is therefore not its index in its list.
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(t.T->HeaderCell(0)->Row(), 2);
}

TEST(TableRows, ARowThatIsFreedLeavesTheLists)
{
    TTable t("<table><tr><th>h</th></tr><tbody id=b><tr><td>x<tr><td>y</tbody><tr><td>z</table>");
    // Replacing the content frees the rows x and y. They have to leave the body list at that
    // moment, since it holds plain pointers that the sort below follows.
    t.Page.ById("b")->SetInnerHTML(QStringLiteral("<tbody id=b><tr><td>new</tbody>"));
    EXPECT_EQ(RowsText(*t.T->Body), "z") << "rows added later are not listed";
    t.T->Sort(0, true);
    EXPECT_EQ(RowsText(*t.T->Body), "z");
}

TEST(TableColumns, SpansTakeColumnsAndLeaveThemAfterwards)
{
    struct Case
    {
        const char* rows;
        // The starting column of each cell, with a bar between rows. The count covers spanned
        // columns as well, so two cells can make three columns.
        const char* columns;
        int32_t count;
    };
    // In the fourth case a holds column 0 for three rows and b holds columns 1 and 2 for two, so c
    // starts at 3. In the second row only 3 is free for d. In the third b has ended, so e and f
    // take 1 and 2.
    const Case cases[] = {
        {"<tr><td colspan=2>a<td>b<tr><td>c<td>d<td>e", "0 2 | 0 1 2", 3},
        {"<tr><td rowspan=2>a<td>b<tr><td>c<tr><td>d<td>e", "0 1 | 1 | 0 1", 2},
        // A row shorter than the span above it: the spanned column is free below the span.
        {"<tr><td>a<td>b<td rowspan=2>c<tr><td>d<tr><td>e<td>f<td>g", "0 1 2 | 0 | 0 1 2", 3},
        {"<tr><td rowspan=3>a<td colspan=2 rowspan=2>b<td>c<tr><td>d<tr><td>e<td>f", "0 1 3 | 3 | 1 2", 4},
        // Numbers read leniently; spans below 1 count as 1.
        {"<tr><td colspan=\"2x\">a<td>b<td colspan=0>c<td rowspan=-4>d<tr><td>e", "0 2 3 4 | 0", 5},
        {"<tr><td colspan=\"x\">a<td>b", "0 1", 2},
    };
    for (const Case& c : cases) {
        TTable t(QStringLiteral("<table>") + QString::fromUtf8(c.rows) + QStringLiteral("</table>"));
        EXPECT_EQ(Columns(*t.T), c.columns) << c.rows;
        EXPECT_EQ(t.T->ColCount, c.count) << c.rows;
    }
}

TEST(TableColumns, TheColumnsEndBeforeTheLastEntry)
{
    // The limit itself is one more than a table may have: the largest count is MaxTableColumns -
    // 1, and the last cell then starts in column MaxTableColumns - 2.
    TTable fits(QStringLiteral("<table>") + Cells("<td>x", MaxTableColumns - 1) + QStringLiteral("</table>"));
    EXPECT_EQ(fits.T->ColCount, MaxTableColumns - 1);
    EXPECT_EQ(fits.T->Body->front()->Cells(MaxTableColumns - 2)->Col(), MaxTableColumns - 2);

    // The page is built without TTable, whose constructor would prepare the table, and throw,
    // before the try block is entered.
    TStyledDocument tooMany(QStringLiteral("<table>") + Cells("<td>x", MaxTableColumns) + QStringLiteral("</table>"));
    try {
        FirstTable(tooMany.Doc)->Prepare();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Too many table columns"));
    }

    // A huge span is cut where the columns end; the next row starts afresh.
    TTable wide("<table><tr><td colspan=5000>a<tr><td>b<td colspan=99999>c</table>");
    // Cells beyond the limit throw, but a span beyond it is just shortened. In the second row c
    // still starts in column 1 and ends where the columns do.
    EXPECT_EQ(Columns(*wide.T), "0 | 0 1");
    EXPECT_EQ(wide.T->ColCount, MaxTableColumns - 1);
}

TEST(TableCells, LookupsFindTheCellStartingInTheColumn)
{
    TTable t("<table>"
             "<tr><th>h0<th colspan=2>h1</tr>"
             "<tr><th>g0<th>g1<th>g2</tr>"
             "<tr><td colspan=2>a<td>b</tr>"
             "<tr><td>c<td>d</tr>"
             "</table>");
    TTableRow* first = t.T->Body->front();
    EXPECT_EQ(first->Cells(0)->InnerText(), "a");
    EXPECT_EQ(first->Cells(1), nullptr) << "a spanning cell starts in its first column only";
    // The argument is a column, not an index in the row: b is the second cell but starts in column
    // 2.
    EXPECT_EQ(first->Cells(2)->InnerText(), "b");
    // The last row that has a cell there.
    EXPECT_EQ(t.T->HeaderCell(1)->InnerText(), "g1");
    EXPECT_EQ(t.T->BodyCell(0)->InnerText(), "c");
    // The last body row has nothing in column 2, so the search goes back to the row above it. With
    // no such cell in any row the result is null, as for column 5.
    EXPECT_EQ(t.T->BodyCell(2)->InnerText(), "b");
    EXPECT_EQ(t.T->BodyCell(5), nullptr);

    TTable plain("<table><tr><td>a</table>");
    EXPECT_EQ(plain.T->HeaderCell(0), nullptr);
}

TEST(TableGeometry, ColumnsAddSpacingAndBorders)
{
    TTable t("<table cellspacing=3><tr><td>a<td>b<td>c</table>");
    TTableElement& T = *t.T;
    // Widths, border and table width are set by hand, so the sums below depend on these numbers
    // and not on a layout.
    T.Cols[0] = TMeasure::Pixels(10);
    T.Cols[1] = TMeasure::Pixels(20);
    T.Cols[2] = TMeasure::Pixels(30);
    T.BorderWidth = 1;
    T.CalcWidth = 100;

    EXPECT_EQ(T.ColPos(0), 3);
    // Each column passed adds its width, the spacing and the border: 3 + 14 + 24 = 41. A width
    // over three columns has two gaps inside but three borders, 60 + 6 + 3 = 69, and a single
    // border when collapsed, 67.
    EXPECT_EQ(T.ColPos(2), 3 + (10 + 3 + 1) + (20 + 3 + 1));
    EXPECT_EQ(T.ColWidth(0, 1), 10 + 1);
    EXPECT_EQ(T.ColWidth(0, 3), 10 + 20 + 30 + 2 * 3 + 3 * 1);

    T.Style()->BorderCollapse = bcCollapse;
    EXPECT_EQ(T.ColPos(2), 3 + (10 + 3) + (20 + 3));
    EXPECT_EQ(T.ColWidth(0, 3), 10 + 20 + 30 + 2 * 3 + 1) << "one border for the whole span";

    // Right to left, the boxes are mirrored inside the columns' width (75), whatever
    // the table's CalcWidth holds.
    T.Style()->BorderCollapse = bcSeparate;
    T.Style()->Direction = cdRTL;
    ASSERT_EQ(T.ColumnsWidth(), 3 + (10 + 3 + 1) + (20 + 3 + 1) + (30 + 3 + 1));
    // Mirrored, a box starts at the full width less its left-to-right position and its own width.
    // Column 0 gives 75 - 3 - 11 = 61, and column 2 gives 75 - 41 - 31 = 3.
    EXPECT_EQ(T.ColPos(0), 75 - 3 - (10 + 1));
    EXPECT_EQ(T.ColPos(2), 3);
}

TEST(TableAttributes, SpacingPaddingBorderAndColours)
{
    TTable t("<table cellspacing=\"5px\" cellpadding=4 border=2 bgcolor=red>"
             "<tr bgcolor=lime><td id=c bgcolor=blue>a</table>");
    TTableElement& T = *t.T;
    // The number is read up to the unit, and the one attribute sets both the horizontal and the
    // vertical spacing.
    EXPECT_EQ(T.HCellSpacing, 5);
    EXPECT_EQ(T.VCellSpacing, 5);
    EXPECT_EQ(T.CellPadding, 4);
    EXPECT_EQ(T.CellBorderWidth, 2);
    // The markup gives just a width, so the line style and colour of the four sides come with the
    // border attribute itself.
    for (int side = 0; side < 4; ++side) {
        const THtBorderStyle* b = T.Style()->GetBorder(side);
        EXPECT_EQ(b->LineStyle, lsSolid) << side;
        EXPECT_EQ(b->Color, 0xFF000000u) << side;
        EXPECT_EQ(b->W(), 2) << side;
    }
    // Table, row and cell have different colours, so a value taken from the wrong level would
    // show.
    EXPECT_EQ(T.Style()->Background()->Color, Red);
    EXPECT_EQ(T.Body->front()->Style()->Background()->Color, 0xFF00FF00u);
    EXPECT_EQ(t.Page.Style("c").Background()->Color, Blue);
}

TEST(TableAttributes, NumbersThatAreNoNumbersKeepTheDefaults)
{
    TTable t("<table cellspacing=x cellpadding=-3 border=\"0\"><tr><td>a</table>");
    // Without a leading digit there is nothing to read, unlike 5px above, and the spacing stays at
    // its default of 2.
    EXPECT_EQ(t.T->HCellSpacing, 2);
    EXPECT_EQ(t.T->CellPadding, 0) << "no negative padding";
    EXPECT_EQ(t.T->CellBorderWidth, 0);
    EXPECT_FALSE(t.T->Style()->BorderPresent());
}
