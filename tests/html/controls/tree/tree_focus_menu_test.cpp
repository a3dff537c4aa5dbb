// The tree's focus events (a refused move is taken back), its popup menu, state images
// and the brush a paint-text hook sets.
#include "html/controls/support/tree_test_util.h"

#include "platform/graphics/canvas.h"
#include "platform/images/image_list.h"
#include "platform/menus/menus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The log holds the order of events: each attempted move is announced first, and a changed entry
// follows only if the handler allowed it. The refused step from a to b therefore leaves one
// changing entry with no partner.
TEST(TreeFocus, ChangingMayRefuseAMoveAndChangedHearsOnlyAllowedOnes)
{
    TShownTree t;
    t.AddColumn(100);
    t.AddColumn(100);
    TVirtualNode* a = t.AddNode({QStringLiteral("a")});
    TVirtualNode* b = t.AddNode({QStringLiteral("b")});
    QStringList log;
    bool allow = true;
    // Before the first focus there is no old node, so a null has to be given a name instead of
    // being dereferenced.
    const auto name = [](TVirtualNode* Node) { return Node ? Node->Texts.value(0) : QStringLiteral("nil"); };
    t.Tree.OnFocusChanging = [&](TVirtualStringTree*, TVirtualNode* Old, TVirtualNode* New, int32_t, int32_t NewColumn,
                                 bool& Allowed) {
        log << QStringLiteral("changing %1>%2:%3").arg(name(Old), name(New)).arg(NewColumn);
        Allowed = allow;
    };
    t.Tree.OnFocusChanged = [&](TVirtualStringTree*, TVirtualNode* Node, int32_t Column) {
        log << QStringLiteral("changed %1:%2").arg(name(Node)).arg(Column);
    };

    t.Tree.SetFocusedNode(a);
    allow = false;
    // The key moves both focus and selection in the view, so taking the move back has to restore
    // both, which the next three checks cover.
    QTest::keyClick(&t.Tree, Qt::Key_Down);
    EXPECT_EQ(t.Tree.FocusedNode(), a);
    EXPECT_TRUE(t.Tree.Selected(a));
    EXPECT_FALSE(t.Tree.Selected(b));
    allow = true;
    // NoUpdate moves the current index without touching the selection. The node stays the same and
    // only the column changes, and this still has to raise both events, logged as a>a:1.
    t.Tree.selectionModel()->setCurrentIndex(t.Tree.IndexOf(a, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(t.Tree.FocusedColumn(), 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("changing nil>a:0"), QStringLiteral("changed a:0"),
                                QStringLiteral("changing a>b:0"), QStringLiteral("changing a>a:1"),
                                QStringLiteral("changed a:1")}));
}

// The first event is sent while the tree has no menu and must build nothing. In the second, the
// items are created inside OnPopup, so that hook has to run before the menu is shown or there
// would be nothing in it.
TEST(TreeMenu, ARightClickBuildsAndShowsThePopupMenu)
{
    TShownTree t;
    t.AddNode({QStringLiteral("a")});
    TPopupMenu menu;
    int32_t built = 0;
    menu.OnPopup = [&](TPopupMenu*) {
        ++built;
        auto* item = new TMenuItem;
        item->SetCaption(QStringLiteral("Built"));
        menu.Items()->Add(item);
    };
    QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(5, 5), t.Tree.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(t.Tree.viewport(), &plain);
    EXPECT_EQ(built, 0);
    t.Tree.SetPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), t.Tree.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(t.Tree.viewport(), &event);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(menu.Items()->Count(), 1);
    EXPECT_TRUE(menu.Menu()->isVisible());
    // The popup is still open here, so it is closed before the menu and the tree go out of scope.
    menu.Menu()->hide();
}

// Column 0 has no text, so green found there can only come from the state image. The brush is set
// for column 1 alone and has to fill that cell without carrying over into the other.
TEST(TreeCells, StateImagesAndAPaintTextBrushFillTheirPlaces)
{
    TShownTree t;
    t.AddColumn(100);
    t.AddColumn(100);
    TVirtualNode* node = t.AddNode({QString(), QStringLiteral("x")});
    TCustomImageList states(10, 10);
    QImage green(10, 10, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    states.Add(green);
    t.Tree.SetStateImages(&states);
    t.Tree.OnGetImageIndex = [](TVirtualStringTree*, TVirtualNode*, TVTImageKind Kind, int32_t, int32_t& Index) {
        // Index 0 picks the only picture in the list, and -1 leaves the other image kinds without
        // one.
        Index = Kind == ikState ? 0 : -1;
    };
    t.Tree.OnPaintText = [](TVirtualStringTree*, TCanvas* Canvas, TVirtualNode*, int32_t Column) {
        if (Column == 1)
            Canvas->Painter()->setBrush(QColor(0, 0, 255));
    };
    const QImage image = t.Grab();
    const TRect first = t.Tree.GetDisplayRect(node, 0);
    const TRect second = t.Tree.GetDisplayRect(node, 1);
    // Both ends are inclusive, so the 1 added gives the picture's full width of 10 and shows that
    // it is neither clipped nor stretched.
    EXPECT_EQ(InkColumns(image, first, 0x00FF00).second - InkColumns(image, first, 0x00FF00).first + 1, 10);
    EXPECT_EQ(image.pixel(second.Left + 1, second.Top + 1) & 0xFFFFFF, 0x0000FFu);
    // This point lies just inside the edge that adjoins column 1, where a fill that ran over its
    // cell would show first.
    EXPECT_NE(image.pixel(first.Right - 2, first.Top + 1) & 0xFFFFFF, 0x0000FFu);
}

} // namespace
