// Dragging: the threshold, the offsets a drag leaves, the displaced paint, and a drag
// whose end frees its element.
#include "html/engine/support/mouse_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include <gtest/gtest.h>

namespace {

QString DragPage(const char* Position)
{
    return QStringLiteral("<style>body{background:#ffffff}</style><div id=d draggable=true style=\"position:%1;left:5px;width:60px;height:40px;"
                          "background:#0000ff\"></div>")
        .arg(QLatin1String(Position));
}

TEST(MouseDrag, ADragPastTenPixelsMovesARelativeBoxAndNeverAStaticOne)
{
    const struct
    {
        const char* Position;
        int32_t Distance;
        bool Moves;     // the box keeps its new place
        bool DragEnds;  // OnElementDragEnd fires
        bool Clicks;
    } cases[] = {
        {"relative", 11, true, true, false},
        {"relative", 10, false, false, true},
        {"static", 11, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Position << " " << c.Distance);
        TMousePage page(DragPage(c.Position));
        QStringList clicks, dragEnds;
        TPoint dropPoint;
        page.Doc.OnClick = Recorder(clicks);
        page.Doc.OnElementDragEnd = [&](TElement* E, TPoint P) {
            dragEnds << E->Id();
            dropPoint = P;
        };
        const TRect before = page.Box("d");
        const TPoint p = page.Center("d");

        page.Click(p.X, p.Y); // hover and a first drag that goes nowhere
        clicks.clear();
        page.Press(p.X, p.Y);
        page.Move(p.X + c.Distance, p.Y + c.Distance);
        page.Release(p.X + c.Distance, p.Y + c.Distance);

        const TRect after = page.Box("d");
        const int32_t moved = c.Moves ? c.Distance : 0;
        EXPECT_EQ(after.Left, before.Left + moved);
        EXPECT_EQ(after.Top, before.Top + moved);
        // The inline style names no top until a drag writes the offsets.
        EXPECT_TRUE(SelfCSS(*page["d"]).contains(QStringLiteral("left: %1px").arg(5 + moved)));
        EXPECT_EQ(SelfCSS(*page["d"]).contains(QStringLiteral("top: %1px").arg(moved)), c.Moves);
        EXPECT_EQ(dragEnds, c.DragEnds ? QStringList{u"d"_qs} : QStringList());
        if (c.DragEnds) {
            EXPECT_EQ(dropPoint, (TPoint{p.X + c.Distance, p.Y + c.Distance}));
        }
        EXPECT_EQ(clicks.contains(u"d"_qs), c.Clicks);
        EXPECT_EQ(page.Doc.DragElement, nullptr);
    }
}

TEST(MouseDrag, TheBoxIsPaintedWhereItIsDraggedAndAMoveLeftOfThePageLeavesIt)
{
    TMousePage page(DragPage("relative"));
    const TRect home = page.Box("d");
    const TPoint p = page.Center("d");
    page.Move(p.X, p.Y);
    page.Press(p.X, p.Y);
    page.Move(p.X + 100, p.Y + 50);

    const TRect dragged = page.Box("d");
    EXPECT_EQ(dragged.Left, home.Left + 100);
    EXPECT_EQ(dragged.Top, home.Top + 50);
    EXPECT_EQ(page.Pixel(dragged.Left + 5, dragged.Top + 5), Blue);
    EXPECT_EQ(page.Pixel(home.Left + 5, home.Top + 5), White);

    page.Leave();
    EXPECT_EQ(page.Box("d").Left, dragged.Left);
    EXPECT_EQ(page.Box("d").Top, dragged.Top);
}

TEST(MouseDrag, AnElementFreedByTheEndOfItsDragIsNotTouchedAgain)
{
    TMousePage page(QStringLiteral("<dropper id=d draggable=true style=\"display:block;height:40px\"></dropper>"
                                   "<counter id=after style=\"display:block;height:40px\"></counter>"));
    TReleaseCounter* after = static_cast<TReleaseCounter*>(page["after"]);
    const TPoint p = page.Center("d");
    page.Click(p.X, p.Y); // a drag that does not move ends in the release's walk

    EXPECT_EQ(page.Doc.GetElementbyId(u"d"_qs), nullptr);
    // The walk goes on past the freed element: its next sibling gets the release in
    // every pass.
    EXPECT_EQ(after->Releases, page.Doc.fZList.Count());
}

} // namespace
