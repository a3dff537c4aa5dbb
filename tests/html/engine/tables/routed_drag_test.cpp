// Header cells and group tags dragged with the mouse routing: the press, the move past
// the drag threshold and the release pass through the document's mouse entries.
#include "html/engine/support/mouse_test_util.h"
#include "html/engine/support/table_test_util.h"

#include <gtest/gtest.h>

namespace {

const char* const GroupPage = "<div class=\"table-group-box\" id=box style=\"height: 30px\"></div>"
                              "<table id=t>"
                              "<tr><th id=hn field=name draggable=true>Name</th>"
                              "<th id=hk field=kind draggable=true>Kind</th></tr>"
                              "<tr><td field=name>n1<td field=kind>A</tr>"
                              "<tr><td field=name>n2<td field=kind>B</tr>"
                              "</table>";

TPoint CenterOf(const TElement* E)
{
    TRect R = E->BorderRect;
    R.Offset(E->RealLeft(), E->RealTop());
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

void DragWithTheMouse(TMousePage& Page, TPoint From, TPoint To)
{
    Page.Move(From.X, From.Y);
    Page.Press(From.X, From.Y);
    Page.Move(To.X, To.Y);
    Page.Release(To.X, To.Y);
}

TEST(RoutedHeaderDrag, AHeaderDroppedOnTheGroupBoxGroupsAndItsTagDroppedBackUngroups)
{
    TMousePage page(QString::fromUtf8(GroupPage), 400, 300);
    TElement* box = page["box"];
    TTableElement* table = FirstTable(page.Doc);

    DragWithTheMouse(page, page.Center("hk"), page.Center("box"));
    ASSERT_EQ(box->Count(), 1);
    TElement* tag = box->Element(0);
    EXPECT_EQ(tag->GetAttr(u"class"), u"group-tag");
    EXPECT_EQ(tag->GetAttr(u"field"), u"kind");

    page.Draw(Rect(0, 0, 400, 300));
    const TPoint onName = page.Center("hn");
    DragWithTheMouse(page, CenterOf(tag), onName);
    // The tag left the group box once the release was routed, and the column is back.
    EXPECT_EQ(box->Count(), 0);
    EXPECT_EQ(page.Doc.DragElement, nullptr);
    EXPECT_EQ(RowText(*table->Header->front()), "Kind:Name");
}

} // namespace
