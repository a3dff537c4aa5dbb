// What the table model adds to painting.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"
#include "html/engine/support/table_test_util.h"

#include <gtest/gtest.h>

TEST(TablePaint, CellsOfTheSelectedColumnAreOutlined)
{
    TLaidOutDocument page("<style>td { width: 60px; height: 30px }</style>"
                          "<table cellspacing=0><tr><td id=a></td><td id=b></td></tr></table>",
                          200, 200);
    TTableElement* T = FirstTable(page.Doc);
    T->Prepare();
    // Columns count from 0, so 1 is the column of cell b, and a stays outside the selection.
    T->SelectedColumn = 1;
    QImage image = WhiteImage(200, 200);
    DrawOn(page.Doc, image, Rect(0, 0, 200, 200));

    const TRect a = page.DocRect("a"), b = page.DocRect("b");
    // The sample is taken at the centre of b, away from the edges, so it reads the tint over the
    // cell's area and not its outline. On plain white paper green and red would be equal.
    const uint32_t inB = image.pixel((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    EXPECT_GT(GreenOf(inB), RedOf(inB)) << "the green wash";
    // The inset of 2 px leaves the edges of a out of the check; only its interior has to stay
    // white.
    EXPECT_TRUE(AllColor(image, White, Rect(a.Left + 2, a.Top + 2, a.Right - 2, a.Bottom - 2)));
    EXPECT_FALSE(page["b"]->Flags[efDesignerSelected]) << "the cell itself is not selected";
}

namespace {

// Parses, lays out and paints a table once, in the constructor, so a test can compare boxes from
// Page with pixels of Image. Both use the same coordinates because the drawn area starts at 0, 0;
// a table must fit into 200 x 100 px to be seen whole.
struct TPaintedTable
{
    explicit TPaintedTable(const char* html) : Page(QString::fromUtf8(html), 200, 100), Image(WhiteImage(200, 100))
    {
        DrawOn(Page.Doc, Image, Rect(0, 0, 200, 100));
    }
    uint32_t At(int32_t x, int32_t y) const { return Image.pixel(x, y); }

    TLaidOutDocument Page;
    QImage Image;
};

} // namespace

TEST(TablePaint, CellBackgroundsFillTheirColumns)
{
    // Only the first cell gives a height; b takes its 30 px from the row. The widths 50 and 70 put
    // the right edge of b at 120.
    TPaintedTable t("<table cellspacing=0><tr>"
                    "<td id=a style='background:#ff0000; width:50px; height:30px'>"
                    "<td id=b style='background:#0000ff; width:70px'></table>");
    const TRect a = t.Page.DocRect("a"), b = t.Page.DocRect("b");
    EXPECT_EQ(a, Rect(0, 0, 50, 30));
    EXPECT_EQ(b, Rect(50, 0, 120, 30));
    EXPECT_TRUE(AllColor(t.Image, Red, a));
    EXPECT_TRUE(AllColor(t.Image, Blue, b));
    // Right and Bottom are exclusive: x = 120 is the first pixel beside b and y = 30 the first
    // below it, so a background painted one pixel too far shows here.
    EXPECT_EQ(t.At(120, 15), White);
    EXPECT_EQ(t.At(60, 30), White);
}

TEST(TablePaint, ARowsBackgroundShowsUnderCellsWithoutOne)
{
    TPaintedTable t("<table><tr style='background:#00ff00'>"
                    "<td id=a style='background:#ff0000; width:40px; height:20px'>"
                    "<td id=b style='width:40px'></table>");
    const TRect a = t.Page.DocRect("a"), b = t.Page.DocRect("b");
    // The table sets no cellspacing, so the default gap of 2 px lies between the cells.
    EXPECT_EQ(b.Left, a.Right + 2);
    EXPECT_TRUE(AllColor(t.Image, Red, a));
    EXPECT_TRUE(AllColor(t.Image, Lime, b));
    EXPECT_EQ(t.At(a.Right, a.Top + 10), White) << "the spacing between the cells shows no row";
}

TEST(TablePaint, NeighboursShareACollapsedBorder)
{
    TPaintedTable t("<style>td { border: 2px solid #000000; width: 40px; height: 20px }</style>"
                    "<table style='border-collapse:collapse'><tr><td id=a><td id=b><tr><td id=c><td></table>");
    const TRect a = t.Page.DocRect("a"), b = t.Page.DocRect("b"), c = t.Page.DocRect("c");
    // The boxes overlap by the width of the border, 2 px, so both cells cover the same shared
    // pixels.
    EXPECT_EQ(b.Left, a.Right - 2);
    EXPECT_EQ(c.Top, a.Bottom - 2);
    // Across the middle of the first row: the left border, one shared border, the right.
    const int32_t y = (a.Top + a.Bottom) / 2;
    // Three borders of 2 px make 6; borders of their own would give 8. The strip is one pixel high
    // and runs 5 px past b, so a stray border on the right would be counted too. With the six
    // positions checked below, no other pixel of the strip can be black.
    EXPECT_EQ(CountColor(t.Image, Black, Rect(0, y, b.Right + 5, y + 1)), 6);
    for (int32_t x : {a.Left, a.Left + 1, b.Left, b.Left + 1, b.Right - 2, b.Right - 1})
        EXPECT_EQ(t.At(x, y), Black) << x;
    // Down the first column: the top border, one shared border, the bottom.
    const int32_t x = (a.Left + a.Right) / 2;
    EXPECT_EQ(CountColor(t.Image, Black, Rect(x, 0, x + 1, c.Bottom + 5)), 6);
}
