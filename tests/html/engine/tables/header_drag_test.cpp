// Dropping header cells on header cells and on the group box, and group tags back on
// header cells. The drags are ended directly, at document points of the laid-out page.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/table_test_util.h"
#include "html/engine/tables/group_tag.h"

#include <gtest/gtest.h>

namespace header_drag_test {

namespace {

const char* const Page = "<div class=\"table-group-box\" id=box style=\"height: 20px\"></div>"
                         "<table id=t>"
                         "<tr><th id=hn field=name>Name</th>"
                         "<th id=hk field=kind><a onclick=\"sortBy('kind')\">Kind</a></th>"
                         "<th id=hq field=qty>Qty</th></tr>"
                         "<tr><td field=name>n1<td field=kind>A<td field=qty>1</tr>"
                         "<tr><td field=name>n2<td field=kind>B<td field=qty>2</tr>"
                         "</table>"
                         "<p id=away>elsewhere</p>";

struct TDragPage
{
    TDragPage() : Doc(QString::fromUtf8(Page)), T(FirstTable(Doc.Doc))
    {
        Doc.Doc.AfterTableColumnMoved = [this](TElement*, int32_t Old, int32_t New) {
            Moves.emplace_back(Old, New);
        };
    }

    // The table's cell of the id (a group tag copies its header cell's attributes).
    TTableCell* FindCell(const char* id)
    {
        for (TElement* e = T->NextElement(); e && e->HasAsParent(T); e = e->NextElement())
            if (auto* cell = dynamic_cast<TTableCell*>(e); cell && cell->Id() == QString::fromUtf8(id))
                return cell;
        return nullptr;
    }
    TTableCell* Cell(const char* id)
    {
        if (TTableCell* cell = FindCell(id))
            return cell;
        throw std::runtime_error(std::string("no cell ") + id);
    }
    // The middle of the element's border box.
    static TPoint Middle(const TElement* E)
    {
        TRect R = E->BorderRect;
        R.Offset(E->RealLeft(), E->RealTop());
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    TPoint At(const char* id)
    {
        TElement* cell = FindCell(id);
        return Middle(cell ? cell : Doc[id]);
    }
    void Drop(const char* cell, const char* on)
    {
        const TPoint P = At(on);
        Cell(cell)->EndDrag(P.X, P.Y);
    }
    void Layout() { Doc.Doc.CalcSize(500); }

    TLaidOutDocument Doc;
    TTableElement* T;
    std::vector<std::pair<int32_t, int32_t>> Moves;
};

} // namespace

TEST(HeaderDrag, OnAHeaderCellOfTheRowTheColumnMovesThere)
{
    TDragPage page;
    page.Drop("hn", "hq");
    EXPECT_EQ(RowText(*page.T->Header->front()), "Kind:Qty:Name");
    EXPECT_EQ(RowsText(*page.T->Body), "A:1:n1 B:2:n2");
    EXPECT_EQ(page.Moves, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_TRUE(page.Doc.Doc.NeedRecalc);

    // A body cell, or a drop on nothing the model knows, changes nothing.
    page.Layout();
    page.Drop("hq", "away");
    auto* bodyCell = AsTableCell(page.T->Body->front()->Element(0));
    const TPoint P = page.At("hq");
    bodyCell->EndDrag(P.X, P.Y);
    EXPECT_EQ(RowText(*page.T->Header->front()), "Kind:Qty:Name");
    EXPECT_EQ(page.Moves.size(), 1u);
    EXPECT_EQ(page.Doc["box"]->Count(), 0);
}

TEST(HeaderDrag, OnTheGroupBoxTheTableGroupsUnderATag)
{
    TDragPage page;
    page.Drop("hk", "box");
    TElement* box = page.Doc["box"];
    ASSERT_EQ(box->Count(), 1);
    TElement* tag = box->Element(0);
    EXPECT_EQ(tag->InnerHTML().toStdString(),
              "<div class=\"group-tag\" field=\"kind\" id=\"hk\"><a>Kind</a></div>");
    EXPECT_EQ(RowsText(*page.T->Body), "[A] n1:A:1 [B] n2:B:2");
    EXPECT_EQ(page.Cell("hk")->Tag(), "desc");
    EXPECT_TRUE(page.Doc.Doc.Changed());

    // A box that holds a tag and something else takes no more.
    box->AddChild(TElement::NodeClass());
    page.Layout();
    page.Drop("hq", "box");
    EXPECT_EQ(box->Count(), 2);
    EXPECT_EQ(page.Cell("hq")->Tag(), "th");
}

TEST(HeaderDrag, AGroupTagDroppedOnAHeaderCellUngroupsAndLeavesAfterThePass)
{
    TDragPage page;
    page.Drop("hk", "box");
    TElement* box = page.Doc["box"];
    TElement* tag = box->Element(0);
    page.Layout();

    const TPoint elsewhere = page.At("away");
    EXPECT_FALSE(DropGroupTag(tag, elsewhere.X, elsewhere.Y));
    EXPECT_EQ(page.Moves.size(), 0u);

    const TPoint onName = page.At("hn");
    EXPECT_TRUE(DropGroupTag(tag, onName.X, onName.Y));
    EXPECT_EQ(RowText(*page.T->Header->front()), "Kind:Name:Qty");
    EXPECT_EQ(RowsText(*page.T->Body), "A:n1:1 B:n2:2");
    EXPECT_EQ(page.Moves, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    // The tag is still there while the mouse routing may walk the tree or call it.
    ASSERT_EQ(box->Count(), 1);
    EXPECT_EQ(box->Element(0), tag);
    page.Doc.Doc.DragElement = tag;
    page.Doc.Doc.RemoveDeferredElements();
    EXPECT_EQ(box->Count(), 0);
    EXPECT_EQ(page.Doc.Doc.DragElement, nullptr);

    // Only group tags are dropped.
    TElement* other = page.Doc["away"];
    EXPECT_FALSE(DropGroupTag(other, onName.X, onName.Y));
}

} // namespace header_drag_test
