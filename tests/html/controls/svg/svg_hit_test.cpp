// Hit tests of paths (their filled area) and of the other shapes (their box, unscaled).
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_path_element.h"
#include "html/controls/svg/svg_shapes.h"

#include <gtest/gtest.h>

namespace {

TEST(SVGHitTest, APathIsHitInItsFilledAreaOnly)
{
    TSVGPage page(QStringLiteral(
        "<svg style='width:200px;height:100px'>"
        // A ring: the inner square runs the other way, so the winding rule leaves it open.
        "<path id=ring d='M 10 10 h 80 v 80 h -80 z M 30 30 v 40 h 40 v -40 z' fill=red/>"
        "<path id=tri d='M 120 20 L 180 20 L 180 80 Z' stroke=blue stroke-width=10/></svg>"));
    auto* ring = page.Get("ring");
    auto* tri = page.Get("tri");
    EXPECT_FALSE(ring->HitTest(20, 50, false)); // not drawn yet
    page.Paint();
    EXPECT_TRUE(ring->HitTest(20, 50, false));
    EXPECT_FALSE(ring->HitTest(50, 50, false)); // in the hole
    EXPECT_FALSE(ring->HitTest(95, 50, false));
    EXPECT_TRUE(tri->HitTest(170, 30, false));
    EXPECT_FALSE(tri->HitTest(150, 17, false)); // on the stroke, outside the fill
    EXPECT_FALSE(tri->HitTest(130, 60, false)); // within the bounds, outside the fill
}

TEST(SVGHitTest, AMovedPathIsHitWhereItIsDrawn)
{
    TSVGPage page(QStringLiteral("<div id=d style='height:0'></div><svg style='width:100px;height:100px'>"
                                 "<path id=p d='M 10 10 h 20 v 20 h -20 z' fill=red/></svg>"));
    page.Paint();
    auto* p = page.Get("p");
    EXPECT_TRUE(p->HitTest(20, 20, false));
    page.Get("d")->Style()->Height.SetMeasurePixels(50);
    page.Doc.NeedRecalc = true;
    page.Paint();
    EXPECT_FALSE(p->HitTest(20, 20, false));
    EXPECT_TRUE(p->HitTest(20, 70, false));
    p->Style()->SetDisplay(dsNone);
    EXPECT_FALSE(p->HitTest(20, 70, false));
}

TEST(SVGHitTest, OtherShapesTestTheirBoxWithThePointUnscaled)
{
    TSVGPage page(QStringLiteral("<svg id=s style='width:200px;height:100px'>"
                                 "<image id=i style='width:20px;height:10px'/></svg>"));
    page.Layout();
    auto* image = page.Get("i");
    EXPECT_TRUE(image->HitTest(19, 9, false));
    EXPECT_FALSE(image->HitTest(21, 9, false));
    auto* svg = page.Get<TSVGElement>("s");
    svg->VXRatio = 2;
    svg->VYRatio = 2;
    EXPECT_TRUE(image->HitTest(38, 18, false));
    EXPECT_FALSE(image->HitTest(42, 18, false));
}

// The rect's right and bottom edges are outside it; the svg's ratios are undone about
// its content origin, which stands 20 px down the page.
TEST(SVGHitTest, ARectIsHitInsideItsEdgesInUserUnits)
{
    TSVGPage page(QStringLiteral("<div style='height:20px'></div><svg id=s width=200 height=200>"
                                 "<rect id=r x=10 y=20 width=30 height=40/></svg>"),
                  200, 250);
    page.Layout();
    auto* rect = page.Get("r");
    const struct
    {
        int32_t X, Y;
        bool Hit;
    } unscaled[] = {{10, 40, true}, {39, 79, true}, {40, 50, false}, {20, 80, false}, {9, 50, false}},
      doubled[] = {{20, 60, true}, {78, 138, true}, {80, 100, false}, {50, 140, false}, {18, 100, false}};
    for (const auto& c : unscaled)
        EXPECT_EQ(rect->HitTest(c.X, c.Y, false), c.Hit) << c.X << "," << c.Y;
    auto* svg = page.Get<TSVGElement>("s");
    svg->VXRatio = svg->VYRatio = 2;
    for (const auto& c : doubled)
        EXPECT_EQ(rect->HitTest(c.X, c.Y, false), c.Hit) << c.X << "," << c.Y << " doubled";
    rect->Style()->SetDisplay(dsNone);
    EXPECT_FALSE(rect->HitTest(20, 50, false));
}

// A text is hit in the box its first run was last placed in.
TEST(SVGHitTest, TextIsHitInItsPlacedRun)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100><text id=t x=100 y=50 text-anchor=end "
                                 "style='font-size:20px'>HHHH</text></svg>"));
    auto* text = page.Get("t");
    EXPECT_FALSE(text->HitTest(70, 45, false)); // not placed yet
    page.Paint();
    EXPECT_TRUE(text->HitTest(60, 34, false));
    EXPECT_TRUE(text->HitTest(99, 45, false));
    EXPECT_FALSE(text->HitTest(100, 45, false));
    EXPECT_FALSE(text->HitTest(59, 45, false));
    EXPECT_FALSE(text->HitTest(70, 33, false));
}

// A circle laid out as a block takes the box from its centre by its radius, and the
// ordinary box test uses it.
TEST(SVGHitTest, ABlockCircleIsHitInItsLaidOutBox)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100><circle id=c cx=50 cy=40 r=20 "
                                 "style='display:block'></circle></svg>"));
    page.Layout();
    auto* circle = page.Get("c");
    EXPECT_EQ(circle->OuterRect, Rect(50, 40, 70, 60));
    EXPECT_TRUE(circle->HitTest(55, 45, false));
    EXPECT_FALSE(circle->HitTest(45, 45, false)); // left of the centre: outside the box
}

TEST(SVGHitTest, AGroupIsHitByAChild)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100><g id=g><rect x=10 y=10 width=10 height=10/>"
                                 "<rect x=50 y=10 width=10 height=10/></g><g id=empty></g></svg>"));
    page.Layout();
    auto* group = page.Get("g");
    EXPECT_TRUE(group->HitTest(15, 15, false));
    EXPECT_TRUE(group->HitTest(55, 15, false));
    EXPECT_FALSE(group->HitTest(35, 15, false));
    EXPECT_FALSE(page.Get("empty")->HitTest(15, 15, false));
}

} // namespace
