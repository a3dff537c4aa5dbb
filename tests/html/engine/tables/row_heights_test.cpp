// Table layout: row heights, the rows stacked with the vertical spacing, cells spanning
// rows, the vertical alignment of cell content, and spanning cells cut at a page end.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"
#include "html/engine/support/table_test_util.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"

#include <gtest/gtest.h>

// The 100px block of s counts in the first row alone, so a stretches to 100 while the second row
// keeps the 30 its own block needs. The spanning cell then covers both rows and the gap between
// them, 100 + 2 + 30 = 132, and the table adds the default spacing of 2 above and below.
TEST(TableRowLayout, ARowSpanningCellCountsInItsFirstRowAndReachesTheBottomOfItsLast)
{
    TLaidOutDocument page("<table><tr><td id=s rowspan=2><div style='height:100px'></div><td id=a>x"
                          "<tr><td id=b><div style='height:30px'></div></table>");
    const TRect s = page.DocRect("s"), a = page.DocRect("a"), b = page.DocRect("b");
    EXPECT_EQ(a.Height(), 100);
    EXPECT_EQ(s.Top, a.Top);
    EXPECT_EQ(b.Top, a.Bottom + 2);
    EXPECT_EQ(b.Height(), 30);
    EXPECT_EQ(s.Bottom, b.Bottom);
    EXPECT_EQ(FirstTable(page.Doc)->OuterRect.Height(), 2 + 100 + 2 + 30 + 2);
}

TEST(TableRowLayout, CollapsedBordersOverlapNeighbouringRows)
{
    // The cell height is 20 + 3 + 3 = 26 in both modes, so collapsing must not shrink a cell. Only
    // the distance between the rows differs: they overlap by one 3px line when collapsed and stand
    // 2 apart otherwise.
    for (const char* collapse : {"collapse", "separate"}) {
        TLaidOutDocument page(QStringLiteral("<style>td { border: 3px solid; height: 20px }</style>"
                                             "<table style='border-collapse:%1'><tr><td id=a><tr><td id=b></table>")
                                  .arg(QString::fromUtf8(collapse)));
        const TRect a = page.DocRect("a"), b = page.DocRect("b");
        EXPECT_EQ(a.Height(), 26) << collapse;
        if (QByteArray(collapse) == "collapse")
            EXPECT_EQ(b.Top, a.Bottom - 3) << "one border line between the rows";
        else
            EXPECT_EQ(b.Top, a.Bottom + 2);
    }
}

TEST(TableRowLayout, CellContentIsAlignedVerticallyInARowKeptAtItsCssHeight)
{
    struct Case
    {
        const char* align;
        int32_t offset;
    };
    // The row is 100 high and the content 20, which leaves 80 to share out: all of it above for
    // bottom, half for middle, none for top. Baseline gives the same offset as middle here.
    const Case cases[] = {{"bottom", 80}, {"middle", 40}, {"baseline", 40}, {"top", 0}};
    for (const Case& c : cases) {
        TLaidOutDocument page(QStringLiteral("<table cellspacing=0><tr id=r style='height:100px'>"
                                             "<td id=c style='vertical-align:%1'><div id=d style='height:20px'></div>"
                                             "<td>x</table>")
                                  .arg(QString::fromUtf8(c.align)));
        EXPECT_EQ(page.DocRect("r").Height(), 100) << c.align;
        EXPECT_EQ(page.DocRect("c").Height(), 100) << c.align;
        // Both tops are document positions, so the difference is the shift inside the cell,
        // wherever the table stands.
        EXPECT_EQ(page.DocRect("d").Top - page.DocRect("c").Top, c.offset) << c.align;
    }
}

TEST(TableRowLayout, SpansEndAtTheLastRowOfTheirList)
{
    // Header cells span header rows only: the body's tall row does not stretch them.
    TLaidOutDocument header("<table cellspacing=0><thead><tr id=hr><th id=h rowspan=2>H<th>h</tr></thead>"
                            "<tbody><tr><td>x<td id=b><div style='height:50px'></div></tr></tbody></table>");
    // The rowspan of 2 finds a single header row and is cut there. If it ran on into the body, h
    // would end 50px or more lower.
    EXPECT_EQ(header.DocRect("h").Bottom, header.DocRect("hr").Bottom);
    EXPECT_EQ(header.DocRect("b").Top, header.DocRect("hr").Bottom);

    // A rowspan of 5 in a table of two rows ends at the second.
    TLaidOutDocument body("<table><tr><td id=s rowspan=5>s<td>a<tr id=r1><td>b</table>");
    EXPECT_EQ(body.DocRect("s").Bottom, body.DocRect("r1").Bottom);
    // The three missing rows add neither height nor spacing: below the second row there is just
    // the closing gap of 2.
    EXPECT_EQ(FirstTable(body.Doc)->BorderRect.Bottom, body.DocRect("r1").Bottom + 2);
}

TEST(TableRowLayout, ARowThatShrinksSpansItsNewHeight)
{
    TLaidOutDocument page("<style>.tall { height: 100px } .short { height: 20px }</style>"
                          "<table cellspacing=0><tr id=r><td><div id=d class=tall></div></table>");
    auto* row = static_cast<TTableRow*>(page["r"]);
    // The first layout leaves 100 in the row. The second has to start from nothing, because a
    // height that could only grow would still be 100 at the end.
    EXPECT_EQ(row->SpanHeight, 100);
    page["d"]->SetStyleClass(QStringLiteral("short"));
    // The new class reaches the layout through the computed styles, so they are renewed before the
    // layout runs again.
    page.Doc.RecalcStyles();
    page.Doc.Recalc();
    EXPECT_EQ(row->SpanHeight, 20);
    EXPECT_EQ(row->SpanExtent(), 20);
}

TEST(TableRowLayout, OnAPrintedPageASpanningCellEndsAtThePagesLastRow)
{
    TLaidOutDocument page("<body style='margin:0'><table>"
                          "<tr><td id=s rowspan=3>s<td><div style='height:40px'></div>"
                          "<tr id=r1><td><div style='height:40px'></div>"
                          "<tr><td><div style='height:40px'></div></table>",
                          300, 100);
    // Without pages the cell covers all three rows, 40 + 2 + 40 + 2 + 40 = 124, which is more than
    // the page of 100 set below.
    EXPECT_EQ(page.DocRect("s").Height(), 3 * 40 + 2 * 2);

    TSurface& S = *page.Doc.Surface;
    S.StartPaging(100, 100);
    S.Pages->PageHeight = 100;
    S.Pages->CurrentPage->Height = 100;
    QImage image = WhiteImage(300, 100);
    DrawOn(page.Doc, image, Rect(0, 0, 300, 100));
    // Rows are counted from 0. They stand at 2 to 42, 44 to 84 and 86 to 126, so the third does
    // not fit in 100 and row 1 is the last on the page. The spanning cell is cut to that row's
    // bottom when the page is drawn.
    EXPECT_EQ(FirstTable(page.Doc)->LastPageRow, 1);
    EXPECT_EQ(page.DocRect("s").Bottom, page.DocRect("r1").Bottom);
}

TEST(TableRowLayout, TextKeepsItsAlignmentInTheFinalColumn)
{
    // Measured across the whole row, laid out again (or kept) at the column's width.
    struct Case
    {
        const char* align;
        int32_t left;
    };
    // The table's 300 less the 100 of the second column leaves 200 for this cell, and three
    // characters of 8 make a text of 24. The left edge is therefore 88 when centred and 176 when
    // aligned right. An offset kept from a wider measuring pass would miss these numbers.
    const Case cases[] = {{"left", 0}, {"center", (200 - 24) / 2}, {"right", 200 - 24}};
    for (const Case& c : cases) {
        TLaidOutDocument page(QStringLiteral("<table cellspacing=0 style='width:300px'><tr>"
                                             "<td id=a style='text-align:%1'>abc<td style='width:100px'>x</table>")
                                  .arg(QString::fromUtf8(c.align)));
        const TRect cell = page.DocRect("a");
        EXPECT_EQ(cell.Width(), 200) << c.align;
        const TRect text = page["a"]->Element(0)->Rects(0);
        EXPECT_EQ(text.Left - cell.Left, c.left) << c.align;
        EXPECT_EQ(text.Width(), 24) << c.align;
    }
}

TEST(TableRowLayout, ACellOutsideATableIsLaidOutAsABlock)
{
    TLaidOutDocument page("<div><td id=c>orphan</td></div>");
    EXPECT_EQ(page.DocRect("c").Width(), 6 * 8) << "as wide as its text";
    EXPECT_GT(page.DocRect("c").Height(), 0);
}
