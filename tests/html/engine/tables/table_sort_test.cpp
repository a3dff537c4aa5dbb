// Sorting a table's body: by text, number and date, the direction, the header links, and
// the rows that keep their places.
#include "html/engine/support/cascade_test_util.h"
#include "html/engine/support/table_test_util.h"

#include <gtest/gtest.h>

namespace {

// A table of one column whose body cells read the texts, each of the class.
QString OneColumn(const QStringList& texts, const QString& cls = {})
{
    QString html = QStringLiteral("<table><tr><th><a href=\"#\">h</a></th></tr>");
    // The two-argument form of arg fills both places in one pass, so a percent sign in the class
    // is not taken for a place marker.
    for (const QString& text : texts)
        html += QStringLiteral("<tr><td class=\"%1\">%2</td></tr>").arg(cls, text);
    return html + QStringLiteral("</table>");
}

// Gives the body's row texts after a first sort by the only column, which is ascending. The header
// row is not among them.
std::string SortedOnce(const QStringList& texts, const QString& cls = {})
{
    TStyledDocument page(OneColumn(texts, cls));
    TTableElement* T = FirstTable(page.Doc);
    T->Sort(0, true);
    return RowsText(*T->Body);
}

} // namespace

TEST(TableSort, TextsFollowTheCollationNumbersAndDatesTheirValues)
{
    // Plain character codes would put both capitalised words first: Banana, Zebra, apple, cherry.
    EXPECT_EQ(SortedOnce({"cherry", "Zebra", "apple", "Banana"}), "apple Banana cherry Zebra");
    // By value these are 20, 999.5 and 1000.5: a space may group digits, and a comma or a dot may
    // start the fraction. As texts, "1 000,5" would come first.
    EXPECT_EQ(SortedOnce({"1 000,5", "999.5", "20"}, "float"), "20 999.5 1 000,5");
    // Two dates compare as dates; a pair with something else as texts.
    EXPECT_EQ(SortedOnce({"1x", "02.03.2020", "15.01.2019"}, "cell date"), "15.01.2019 02.03.2020 1x");
}

TEST(TableSort, TheSameColumnAgainTurnsTheDirectionAndTheLinkShowsIt)
{
    TStyledDocument page("<table>"
                         "<tr><th><a id=l0 href=\"#\">n</a></th><th><a id=l1 href=\"#\">q</a></th></tr>"
                         "<tr><td>b<td>1</tr><tr><td>a<td>2</tr><tr><td>c<td>0</tr>"
                         "</table>");
    TTableElement* T = FirstTable(page.Doc);
    ASSERT_FALSE(T->Prepared()) << "sorting a table not laid out yet makes its lists first";

    T->Sort(0, false);
    EXPECT_TRUE(T->SortAscending()) << "a new column sorts ascending";
    EXPECT_EQ(RowsText(*T->Body), "a:2 b:1 c:0");
    EXPECT_EQ(page.ById("l0")->StyleClass(), "sort-up");

    // Repeating the sort on the current column reverses it, so the link's class changes from
    // sort-up to sort-down.
    T->Sort(0, true);
    EXPECT_FALSE(T->SortAscending());
    EXPECT_EQ(RowsText(*T->Body), "c:0 b:1 a:2");
    EXPECT_EQ(page.ById("l0")->StyleClass(), "sort-down");

    T->SetSortColumn(1);
    EXPECT_EQ(T->SortColumn(), 1);
    // Ascending by the second column gives 0, 1, 2, the same order that descending by the first
    // one left. The column number and the link classes tell the two states apart.
    EXPECT_EQ(RowsText(*T->Body), "c:0 b:1 a:2");
    EXPECT_EQ(page.ById("l0")->StyleClass(), "");
    EXPECT_EQ(page.ById("l1")->StyleClass(), "sort-up");
    EXPECT_TRUE(page.Doc.Changed());
    EXPECT_TRUE(page.Doc.NeedRecalc);
}

TEST(TableSort, GroupsTotalsAndRowsWithoutTheCellKeepTheirPlacesBothWays)
{
    // The group rows split the body into two sections, each sorted by itself. The row "none" has a
    // single cell spanning both columns, so it has no cell of its own in column 1.
    TStyledDocument page("<table>"
                         "<tr class=group><td colspan=2>G1</tr>"
                         "<tr><td>b<td>2</tr>"
                         "<tr class=total><td>T1<td>9</tr>"
                         "<tr><td>a<td>1</tr>"
                         "<tr><td colspan=2>none</tr>"
                         "<tr class=group><td colspan=2>G2</tr>"
                         "<tr><td>d<td>4</tr>"
                         "<tr class=total><td>T2<td>0</tr>"
                         "<tr><td>c<td>3</tr>"
                         "</table>");
    TTableElement* T = FirstTable(page.Doc);
    T->Sort(1, true);
    // Within its section the group row stays first, then the row without the cell, then the sorted
    // rows, then the total. T2 holds 0, the smallest value, and still comes last.
    EXPECT_EQ(RowsText(*T->Body), "[G1] none a:1 b:2 T1:9 [G2] c:3 d:4 T2:0");
    T->Sort(1, true);
    // Turning the direction swaps only the ordinary rows, b with a and d with c; none crosses into
    // the other section.
    EXPECT_EQ(RowsText(*T->Body), "[G1] none b:2 a:1 T1:9 [G2] d:4 c:3 T2:0");
}

TEST(TableSort, TheMarkupFollowsTheSortedBody)
{
    TStyledDocument page("<table id=t><tr><th>h</th></tr>"
                         "<tbody><tr><td>b</td></tr><tr><td>c</td></tr><tr><td>a</td></tr></tbody>"
                         "</table>");
    TTableElement* T = FirstTable(page.Doc);
    // The markup before the sort serves as the baseline: it includes the table's own tag, and the
    // id comes back quoted.
    EXPECT_EQ(T->InnerHTML().toStdString(),
              "<table id=\"t\"><tr><th>h</th></tr>"
              "<tbody><tr><td>b</td></tr><tr><td>c</td></tr><tr><td>a</td></tr></tbody></table>");
    T->Sort(0, true);
    EXPECT_EQ(T->InnerHTML().toStdString(),
              "<table id=\"t\"><tr><th>h</th></tr>"
              "<tbody><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></tbody></table>");
    // This reads the whole table and not just the body, so the header's h leads and shows that its
    // row was not moved.
    EXPECT_EQ(TreeRows(*T), "h a b c");
}
