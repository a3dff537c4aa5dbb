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
    T->SelectedColumn = 1;
    QImage image = WhiteImage(200, 200);
    DrawOn(page.Doc, image, Rect(0, 0, 200, 200));

    const TRect a = page.DocRect("a"), b = page.DocRect("b");
    const uint32_t inB = image.pixel((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    EXPECT_GT(GreenOf(inB), RedOf(inB)) << "the green wash";
    EXPECT_TRUE(AllColor(image, White, Rect(a.Left + 2, a.Top + 2, a.Right - 2, a.Bottom - 2)));
    EXPECT_FALSE(page["b"]->Flags[efDesignerSelected]) << "the cell itself is not selected";
}
