// Grouping and ungrouping a table's body, moving columns, column styles and user widths.
#include "html/engine/support/cascade_test_util.h"
#include "html/engine/support/table_test_util.h"

#include <gtest/gtest.h>

namespace table_grouping_test {

namespace {

// The two A rows are kept apart by B, so a group of A with both rows proves that grouping sorts
// first. The class on the Kind header is there to show what grouping does to it.
const char* const Kinds = "<table>"
                          "<tr><th field=name>Name</th><th field=kind id=kh class=k>Kind</th></tr>"
                          "<tr><td field=name>n1<td field=kind>A</tr>"
                          "<tr><td field=name>n2<td field=kind>B</tr>"
                          "<tr><td field=name>n3<td field=kind>A</tr>"
                          "</table>";

// The tags of the elements of the table's rows, in tree order: "th th | td td | ...".
std::string Tags(TElement& T)
{
    // The walk goes through the whole subtree and stops at the first element outside the table, so
    // header, body and group rows are all met, whichever section holds them.
    QStringList rows;
    for (TElement* e = T.NextElement(); e && e->HasAsParent(&T); e = e->NextElement())
        if (auto* row = dynamic_cast<TTableRow*>(e)) {
            QStringList tags;
            for (int32_t i = 0; i < row->Count(); ++i)
                tags << row->Element(i)->Tag();
            rows << tags.join(u' ');
        }
    return rows.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST(TableGroup, GroupRowsStandBeforeEachRunOfAValueWhoseCellsHide)
{
    TStyledDocument page(Kinds);
    TTableElement* T = FirstTable(page.Doc);
    T->Group(1);
    // Rows of equal value keep their earlier order: n1 stays before n3. The list holds the group
    // rows as rows of their own, so body indexes shift once a table is grouped.
    EXPECT_EQ(RowsText(*T->Body), "[A] n1:A n3:A [B] n2:B");
    EXPECT_EQ(T->Body->front()->InnerHTML().toStdString(), "<tr class=\"group\"><td colspan=\"2\">A</td></tr>");
    EXPECT_EQ(T->Body->front()->Table, T);
    // The group rows stand in the tree too: the markup shows them in body order.
    T->InnerHTML();
    EXPECT_EQ(TreeRows(*T), "Name:Kind [A] n1:A n3:A [B] n2:B");
    // Cells of the grouped column are not removed but retagged as desc, in header and body rows
    // alike. They keep their place in the row, which lets ungrouping bring them back. A group row
    // has its one td, spanning both columns.
    EXPECT_EQ(Tags(*T), "th desc | td | td desc | td desc | td | td desc");
    TElement* header = page.ById("kh");
    EXPECT_EQ(header->Style()->Display(), dsNone);
    EXPECT_EQ(header->StyleClass(), "");
    EXPECT_EQ(T->SortColumn(), 1);

    // The hidden cells stay hidden when styles are computed again.
    page.Doc.RecalcStyles();
    EXPECT_EQ(header->Style()->Display(), dsNone);
    // Index 1 is the n1 row, because the group row of A took index 0.
    EXPECT_EQ(T->Body->at(1)->Element(1)->Style()->Display(), dsNone);
}

TEST(TableGroup, AGroupRowShowsItsValueAsText)
{
    TStyledDocument page("<table><tr><th>k</th></tr>"
                         "<tr><td> </td></tr>"
                         "<tr><td>&lt;/td>&lt;/tr>&lt;b>x</td></tr>"
                         "<tr><td>a &amp; b</td></tr>"
                         "</table>");
    TTableElement* T = FirstTable(page.Doc);
    T->Group(0);
    // Three different values make three group rows, each followed by its one data row. Group rows
    // are thus at 0, 2 and 4.
    ASSERT_EQ(T->Body->size(), 6u);
    EXPECT_EQ(RowText(*T->Body->at(0)), "[-]") << "a blank value";
    // The blank value sorts first. The checks hold for the other two in either order, since each
    // group row is compared with the data row right below it.
    for (const size_t i : {size_t(2), size_t(4)}) {
        const TTableRow& group = *T->Body->at(i);
        // The second value reads as closing tags and a bold element once its entities are decoded.
        // Put into the group row's markup unescaped, it would end the cell early and leave more
        // than one child.
        ASSERT_EQ(group.Count(), 1) << "one cell and nothing else";
        EXPECT_EQ(group.Element(0)->Count(), 1);
        EXPECT_EQ(group.Element(0)->InnerText(), T->Body->at(i + 1)->InnerText());
    }
}

TEST(TableGroup, UngroupBringsTheColumnBackWhereItIsDropped)
{
    TStyledDocument page(Kinds);
    TTableElement* T = FirstTable(page.Doc);
    T->Group(1);
    const int32_t nameColumn = T->HeaderCell(0)->Col();
    // The column is found by its field name, and the number is the column it takes. Name stands in
    // column 0, so Kind comes back in front of it although it was second before.
    T->Ungroup(QStringLiteral("kind"), nameColumn);
    EXPECT_EQ(RowText(*T->Header->front()), "Kind:Name");
    // The group rows go, but the order that grouping made stays: n3 is still before n2.
    EXPECT_EQ(RowsText(*T->Body), "A:n1 A:n3 B:n2");
    EXPECT_EQ(Tags(*T), "th th | td td | td td | td td");
    EXPECT_EQ(page.ById("kh")->Style()->Display(), dsTableCell);
    EXPECT_EQ(Columns(*T), "0 1 | 0 1 | 0 1 | 0 1");
}

TEST(TableGroup, TablesWithoutBodyRowsAreLeftAlone)
{
    TStyledDocument page("<table><tr><th field=a>x</th></tr></table>");
    TTableElement* T = FirstTable(page.Doc);
    T->Group(0);
    T->Ungroup(QStringLiteral("a"), 0);
    // Grouping would turn the header into desc, so th shows that the calls did not touch it.
    EXPECT_EQ(Tags(*T), "th");
    EXPECT_TRUE(T->Body->empty());
}

TEST(TableColumnMove, EveryRowMovesItsCellAndTheSortColumnGoesAlong)
{
    struct Case
    {
        int32_t from, to;
        const char* rows;
        int32_t sortColumn; // the table is sorted by column 2 first
    };
    // Sorting is by C, column 2. Moving 2 to 0 takes the sort column along to 0. Moving 0 to 2
    // shifts B and C one to the left, so the sort column becomes 1. The group row has a single
    // cell across all columns and stays as it is.
    const Case cases[] = {
        {2, 0, "C:A:B [G] c:a:b", 0},
        {0, 2, "B:C:A [G] b:c:a", 1},
        {1, 1, "A:B:C [G] a:b:c", 2},
    };
    for (const Case& c : cases) {
        TStyledDocument page("<table><tr><th>A<th>B<th>C</tr>"
                             "<tr class=group><td colspan=3>G</tr>"
                             "<tr><td>a<td>b<td>c</tr></table>");
        TTableElement* T = FirstTable(page.Doc);
        T->Sort(2, true);
        std::vector<std::tuple<TElement*, int32_t, int32_t>> moves;
        page.Doc.AfterTableColumnMoved = [&moves](TElement* Table, int32_t Old, int32_t New) {
            moves.emplace_back(Table, Old, New);
        };
        T->MoveColumn(c.from, c.to);
        EXPECT_EQ(TreeRows(*T), c.rows) << c.from << " to " << c.to;
        EXPECT_EQ(T->SortColumn(), c.sortColumn) << c.from << " to " << c.to;
        EXPECT_EQ(Columns(*T), "0 1 2 | 0 | 0 1 2");
        // One report for each call, not one for each row, and it comes even when a column is moved
        // onto itself, as with 1 to 1.
        EXPECT_EQ(moves, (std::vector<std::tuple<TElement*, int32_t, int32_t>>{{T, c.from, c.to}}));
    }
}

TEST(TableColumnStyle, BodyCellsOfTheColumnTakeTheStyle)
{
    TStyledDocument page("<table><tr><th id=h>h<th>i</tr>"
                         "<tr><td id=a bgcolor=blue>a<td>x</tr>"
                         "<tr class=total><td id=t>t<td>y</tr>"
                         "<tr><td id=b style=\"color: blue\">b<td>z</tr>"
                         "</table>");
    TTableElement* T = FirstTable(page.Doc);
    T->SetColumnStyle(0, QStringLiteral("color: red"));
    EXPECT_TRUE(page.Doc.Changed());
    page.Restyle();
    EXPECT_EQ(page.Style("a").TextColor(), Red);
    // This cell had a blue of its own in its style attribute, and the column's colour replaces it.
    // The total row and the header row are passed over.
    EXPECT_EQ(page.Style("b").TextColor(), Red);
    EXPECT_NE(page.Style("t").TextColor(), Red);
    EXPECT_NE(page.Style("h").TextColor(), Red);
    EXPECT_EQ(page.ById("h")->SelfStyle(), "");
}

TEST(TableUserWidth, AColumnWidthReachesTheTablesSharingTheId)
{
    TStyledDocument page("<table id=w><tr><th>a<th id=h1>b</tr><tr><td>1<td id=c1>2</tr></table>"
                         "<table id=w><tr><th>a<th id=h2>b</tr><tr><td>1<td>2</tr></table>"
                         "<table id=w><tr><td>1<td id=b3>2</tr><tr><td>3<td id=c3>4</tr></table>"
                         "<table id=x><tr><th>a<th id=h4>b</tr></table>");
    auto cell = [&page](const char* id) { return dynamic_cast<TTableCell*>(page.ById(id)); };
    // An old width on a body cell of the same column, which setting the header's width has to
    // clear.
    cell("c1")->NeedRare().FUserWidth = 30;
    cell("h1")->SetUserWidth(50);
    EXPECT_EQ(cell("h1")->UserWidth(), 50);
    EXPECT_EQ(cell("c1")->UserWidth(), 0) << "one width per column";
    EXPECT_EQ(cell("h2")->UserWidth(), 50);
    // Where a table has no header row, the width is kept in the last body row, so b3 in the row
    // above stays at 0. The table with id x is not reached at all.
    EXPECT_EQ(cell("c3")->UserWidth(), 50) << "the last body row without header rows";
    EXPECT_EQ(cell("b3")->UserWidth(), 0);
    EXPECT_EQ(cell("h4")->UserWidth(), 0);
}

} // namespace table_grouping_test
