// Resizing by the right and bottom edges: the grips, the cursor, the size that follows
// the pointer and the size a release leaves.
#include "html/engine/support/mouse_test_util.h"

#include <gtest/gtest.h>

namespace {

// Content 100 x 60, paddings 5 left and right, borders 2: a border box 114 x 64.
const QString ResizePage = QStringLiteral(
    "<div id=r style=\"resize:both;width:100px;height:60px;padding:0 5px;border:2px solid #000;"
    "margin-left:10px\"></div>");

// The outer right and bottom edges in document coordinates.
int32_t OuterRight(const TElement* e)
{
    return e->RealLeft() + e->OuterRect.Right;
}
int32_t OuterBottom(const TElement* e)
{
    return e->RealTop() + e->OuterRect.Bottom;
}

TEST(MouseResize, AGripReachesFourPixelsInsideTheEdge)
{
    const struct
    {
        int32_t Inside;
        bool Right; // the right edge, else the bottom one
        TElementFlag Tracking;
        TCursor Cursor;
    } cases[] = {
        {4, true, efHSizeTracking, crHSplit},
        {5, true, efHSizeTracking, crDefault},
        {4, false, efVSizeTracking, crVSplit},
        {5, false, efVSizeTracking, crDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Right ? "right " : "bottom ") << c.Inside);
        TMousePage page(ResizePage);
        TElement* r = page["r"];
        const TPoint mid = page.Center("r");
        const TPoint p = c.Right ? TPoint{OuterRight(r) - c.Inside, mid.Y} : TPoint{mid.X, OuterBottom(r) - c.Inside};
        page.Move(p.X, p.Y);
        EXPECT_EQ(page.Doc.Cursor, c.Cursor);
        page.Press(p.X, p.Y);
        const bool grips = c.Cursor != crDefault;
        EXPECT_EQ(page.Doc.SizingElement, grips ? r : nullptr);
        EXPECT_EQ(r->Flags[c.Tracking], grips);
    }
}

TEST(MouseResize, TheSizeFollowsThePointerAndTheReleaseKeepsIt)
{
    const struct
    {
        const char* Name;
        bool Width;
        int32_t Scroll; // the view scrolled right by this much
        QString Css;
        int32_t Size;
    } cases[] = {
        {"width", true, 0, u"width: 144px"_qs, 144},
        {"width in a scrolled view", true, 100, u"width: 144px"_qs, 144},
        {"height", false, 0, u"height: 94px"_qs, 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMousePage page(ResizePage);
        // A scrolled host draws the page left of its client area and clips to that area.
        page.Doc.Surface->SetClipRect(0, 0, 400, 300);
        page.Draw(Rect(-c.Scroll, 0, 400, 300));
        QStringList resized;
        page.Doc.OnElementResizeEnd = Recorder(resized);
        TElement* r = page["r"];
        const TPoint mid = page.Center("r");
        // Client points of document points.
        const auto client = [&](int32_t x, int32_t y) { return TPoint{x - c.Scroll, y}; };

        const TPoint grip = client(c.Width ? OuterRight(r) - 2 : mid.X, c.Width ? mid.Y : OuterBottom(r) - 2);
        const TPoint to = client(c.Width ? OuterRight(r) + 40 : mid.X, c.Width ? mid.Y : OuterBottom(r) + 30);
        page.Move(grip.X, grip.Y);
        page.Press(grip.X, grip.Y);
        page.Move(to.X, to.Y);
        EXPECT_EQ(c.Width ? r->Rare().FUserWidth : r->Rare().FUserHeight, c.Size);
        EXPECT_EQ(page.Doc.Cursor, c.Width ? crHSplit : crVSplit);
        EXPECT_TRUE(resized.isEmpty());

        page.Release(to.X, to.Y);
        EXPECT_EQ(resized, QStringList{u"r"_qs});
        EXPECT_TRUE(SelfCSS(*r).contains(c.Css)) << SelfCSS(*r).toStdString();
        EXPECT_EQ(page.Doc.SizingElement, nullptr);
        EXPECT_EQ(c.Width ? r->InnerRect.Width() : r->InnerRect.Height(), c.Size);
    }
}

TEST(MouseResize, AJumpToNearlyNoWidthIsIgnored)
{
    TMousePage page(ResizePage);
    TElement* r = page["r"];
    const int32_t contentLeft = r->RealLeft() + r->BorderRect.Left + 10; // with both paddings
    const int32_t y = page.Center("r").Y;
    page.Move(OuterRight(r) - 1, y);
    page.Press(OuterRight(r) - 1, y);

    page.Move(contentLeft + 200, y);
    EXPECT_EQ(r->Rare().FUserWidth, 200);
    page.Move(contentLeft + 5, y);
    EXPECT_EQ(r->Rare().FUserWidth, 200);
    page.Move(contentLeft + 50, y);
    EXPECT_EQ(r->Rare().FUserWidth, 50);
}

} // namespace
