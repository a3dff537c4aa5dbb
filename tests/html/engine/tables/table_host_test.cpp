// A laid-out table in the test host widget, driven with QTest's mouse events: the cell
// under the mouse, header cells dragged onto each other and onto the group box, and the
// group tag dragged back.
#include "html/engine/support/mouse_test_util.h"
#include "html/engine/support/table_test_util.h"
#include "support/document_host.h"

#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace table_host_test {

namespace {

const char* const Page = "<div class=\"table-group-box\" id=box style=\"height: 30px\"></div>"
                         "<table id=t>"
                         "<tr><th id=hn field=name draggable=true>Name</th>"
                         "<th id=hk field=kind draggable=true>Kind</th></tr>"
                         "<tr><td id=n1 field=name style=\"height:40px\">n1<td field=kind>A</tr>"
                         "<tr><td field=name>n2<td field=kind>B</tr>"
                         "</table>";

struct THostedTable
{
    THostedTable()
    {
        Doc.Parse(QString::fromUtf8(Page));
        Doc.AfterTableColumnMoved = [this](TElement*, int32_t Old, int32_t New) { Moves.emplace_back(Old, New); };
        Host.resize(400, 300);
        Host.grab(); // the first paint lays the page out
        Table = FirstTable(Doc);
    }

    // The window point at (dx, dy) from the border box's top-left of the element.
    QPoint At(const TElement* E, int32_t dx, int32_t dy) const
    {
        return {E->RealLeft() + E->BorderRect.Left + dx, E->RealTop() + E->BorderRect.Top + dy};
    }
    QPoint Center(const TElement* E) const { return At(E, E->BorderRect.Width() / 2, E->BorderRect.Height() / 2); }
    QPoint Center(const char* Id) const { return Center(Doc.GetElementbyId(QString::fromUtf8(Id))); }

    void Drag(QPoint From, QPoint To)
    {
        QTest::mouseMove(&Host, From);
        QTest::mousePress(&Host, Qt::LeftButton, {}, From);
        QTest::mouseMove(&Host, To);
        QTest::mouseRelease(&Host, Qt::LeftButton, {}, To);
        Host.grab(); // laid out again for what comes next
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument Doc;
    TDocumentHost Host{Doc};
    TTableElement* Table = nullptr;
    std::vector<std::pair<int32_t, int32_t>> Moves;
};

} // namespace

TEST(TableInHost, TheMouseFindsTheCellUnderIt)
{
    THostedTable t;
    TElement* cell = t.Doc.GetElementbyId(u"n1"_qs);
    TElement* next = cell->Next();
    // Low in the tall cell, below its text.
    const QPoint P = t.At(cell, 4, cell->BorderRect.Height() - 4);
    EXPECT_EQ(t.Doc.GetElementAt(P.x(), P.y()), cell);
    QTest::mousePress(&t.Host, Qt::LeftButton, {}, P);
    EXPECT_TRUE(cell->Style()->CurrentPC[pcActive]) << "the press reached the cell";
    EXPECT_FALSE(next->Style()->CurrentPC[pcActive]);
    QTest::mouseRelease(&t.Host, Qt::LeftButton, {}, P);
    EXPECT_FALSE(cell->Style()->CurrentPC[pcActive]);
    // The neighbour stands in the next column; its row reaches its right edge.
    EXPECT_GE(next->BorderRect.Left, cell->BorderRect.Right);
    EXPECT_EQ(t.Doc.GetElementAt(t.Center(next).x(), t.Center(next).y(), u"td"_qs), next);
    const QPoint edge = t.At(next, next->BorderRect.Width() - 1, 2);
    QTest::mousePress(&t.Host, Qt::LeftButton, {}, edge);
    EXPECT_TRUE(next->Style()->CurrentPC[pcActive]);
    QTest::mouseRelease(&t.Host, Qt::LeftButton, {}, edge);
    EXPECT_TRUE(t.Host.LastError.isEmpty()) << t.Host.LastError.toStdString();
}

TEST(TableInHost, AHeaderCellDraggedOntoAnotherMovesItsColumn)
{
    THostedTable t;
    t.Drag(t.Center("hk"), t.Center("hn"));
    EXPECT_EQ(RowText(*t.Table->Header->front()), "Kind:Name");
    EXPECT_EQ(RowsText(*t.Table->Body), "A:n1 B:n2");
    EXPECT_EQ(t.Moves, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    // Laid out again: the moved header stands first.
    EXPECT_LT(t.Center("hk").x(), t.Center("hn").x());
    EXPECT_TRUE(t.Host.LastError.isEmpty()) << t.Host.LastError.toStdString();
}

TEST(TableInHost, AHeaderCellDroppedInTheGroupBoxGroupsAndItsTagDroppedBackUngroups)
{
    THostedTable t;
    TElement* box = t.Doc.GetElementbyId(u"box"_qs);
    t.Drag(t.Center("hk"), t.Center(box));
    ASSERT_EQ(box->Count(), 1);
    TElement* tag = box->Element(0);
    EXPECT_EQ(tag->GetAttr(u"class"), u"group-tag");
    EXPECT_EQ(tag->GetAttr(u"field"), u"kind");
    EXPECT_EQ(RowsText(*t.Table->Body), "[A] n1:A [B] n2:B");

    t.Drag(t.Center(tag), t.Center("hn"));
    EXPECT_EQ(box->Count(), 0);
    EXPECT_EQ(RowText(*t.Table->Header->front()), "Kind:Name");
    EXPECT_EQ(RowsText(*t.Table->Body), "A:n1 B:n2");
    EXPECT_TRUE(t.Host.LastError.isEmpty()) << t.Host.LastError.toStdString();
}

} // namespace table_host_test
