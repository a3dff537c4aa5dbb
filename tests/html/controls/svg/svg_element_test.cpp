// The SVG elements: their tags, their attributes, their container and its scale.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_image_element.h"
#include "html/controls/svg/svg_path_element.h"
#include "html/controls/svg/svg_shapes.h"

#include <gtest/gtest.h>

namespace {

// Only the tag picks the class: the rect inside a plain paragraph becomes a TSVGRectElement just
// like the one in the svg. Get throws when the id finds no element, so a null cast here means an
// element of the wrong class.
TEST(SVGElements, TheTagsMakeSVGElementsWhereverTheyStand)
{
    TSVGPage page(QStringLiteral("<svg id=s><g id=g><rect id=r/><circle id=c/><path id=p/><text id=t>x</text>"
                                 "<image id=i/></g></svg><p><rect id=outside/></p>"));
    EXPECT_TRUE(dynamic_cast<TSVGElement*>(page.Get("s")));
    EXPECT_TRUE(dynamic_cast<TSVGGElement*>(page.Get("g")));
    EXPECT_TRUE(dynamic_cast<TSVGRectElement*>(page.Get("r")));
    EXPECT_TRUE(dynamic_cast<TSVGCircleElement*>(page.Get("c")));
    EXPECT_TRUE(dynamic_cast<TSVGPathElement*>(page.Get("p")));
    EXPECT_TRUE(dynamic_cast<TSVGTextElement*>(page.Get("t")));
    EXPECT_TRUE(dynamic_cast<TSVGImageElement*>(page.Get("i")));
    EXPECT_TRUE(dynamic_cast<TSVGRectElement*>(page.Get("outside")));
}

// One viewBox text and the rectangle expected from it. The four numbers fill the rectangle's
// places in order, so the third and fourth stand as right and bottom without the first two added:
// "10,10,110,60" gives a right edge of 110, not 120.
struct TViewBoxCase
{
    const char* Text;
    TRect Box;
};

TEST(SVGElements, TheViewBoxIsFourWholeNumbers)
{
    // Spaces and commas both separate, a plus sign is accepted, a fifth number is ignored, and
    // numbers that are not there read 0, as in "1 2".
    const TViewBoxCase cases[] = {
        {"0 0 150 75", Rect(0, 0, 150, 75)},
        {"10,10,110,60", Rect(10, 10, 110, 60)},
        {" -5 -6 +7 8 9", Rect(-5, -6, 7, 8)},
        // A fraction is dropped; the numbers after it still count.
        {"0 0 100.5 50", Rect(0, 0, 100, 50)},
        {"0.5 0.25 20.75 10", Rect(0, 0, 20, 10)},
        {"1 2", Rect(1, 2, 0, 0)},
        {"", Rect(0, 0, 0, 0)},
    };
    for (const TViewBoxCase& c : cases)
        EXPECT_EQ(ReadViewBox(QString::fromUtf8(c.Text)), c.Box) << c.Text;

    // The page is parsed but not laid out, so the ratio is still 1 although a width of 400 over a
    // box of 200 is not. The width attribute is in the style already.
    TSVGPage page(QStringLiteral("<svg id=s viewBox='0 0 200 100' width=400></svg>"));
    const auto* svg = page.Get<TSVGElement>("s");
    EXPECT_EQ(svg->ViewBox, Rect(0, 0, 200, 100));
    EXPECT_EQ(svg->VXRatio, 1.0); // the svg's layout computes the ratios
    EXPECT_EQ(svg->Style()->Width.MeasureToPixels(), 400);
}

// Attribute values compare exactly, as written.
TEST(SVGElements, KeywordValuesAreCaseSensitive)
{
    // A value that differs only in case counts as unknown and leaves the default: crispedges gives
    // srDefault, Middle gives taStart.
    TSVGPage page(QStringLiteral("<svg id=a shape-rendering=crispEdges><text id=m text-anchor=middle>x</text>"
                                 "<text id=e text-anchor=end>x</text><text id=n text-anchor=Middle>x</text></svg>"
                                 "<svg id=b shape-rendering=crispedges></svg>"));
    EXPECT_EQ(page.Get<TSVGElement>("a")->ShapeRendering, srCrispEdges);
    EXPECT_EQ(page.Get<TSVGElement>("b")->ShapeRendering, srDefault);
    EXPECT_EQ(page.Get<TSVGTextElement>("m")->Anchor, taMiddle);
    EXPECT_EQ(page.Get<TSVGTextElement>("e")->Anchor, taEnd);
    EXPECT_EQ(page.Get<TSVGTextElement>("n")->Anchor, taStart);
}

TEST(SVGElements, ShapeAttributesGoIntoTheBoxLengths)
{
    // The comma in ry='2,5' is read as a decimal point, giving 2.5, and a radius that is no number
    // gives 0.
    TSVGPage page(QStringLiteral("<svg><rect id=r x=10 y=20 width=30 height=40 rx=5 ry='2,5'/>"
                                 "<rect id=q rx=junk/><circle id=c cx=50 cy=60 r=7/><image id=i x=3 y=4/></svg>"));
    const auto* r = page.Get<TSVGRectElement>("r");
    EXPECT_EQ(r->Style()->Left().MeasureToPixels(), 10);
    EXPECT_EQ(r->Style()->Top().MeasureToPixels(), 20);
    EXPECT_EQ(r->Style()->Width.MeasureToPixels(), 30);
    EXPECT_EQ(r->Style()->Height.MeasureToPixels(), 40);
    EXPECT_FLOAT_EQ(r->rx, 5);
    EXPECT_FLOAT_EQ(r->ry, 2.5f);
    EXPECT_FLOAT_EQ(page.Get<TSVGRectElement>("q")->rx, 0);
    // A circle keeps its centre in Left and Top and its radius, not its diameter, in Width.
    const TElementStyle* c = page.Get("c")->Style();
    EXPECT_EQ(c->Left().MeasureToPixels(), 50);
    EXPECT_EQ(c->Top().MeasureToPixels(), 60);
    EXPECT_EQ(c->Width.MeasureToPixels(), 7);
    EXPECT_EQ(page.Get("i")->Style()->Left().MeasureToPixels(), 3);
    EXPECT_EQ(page.Get("i")->Style()->Top().MeasureToPixels(), 4);
}

TEST(SVGElements, AShapesContainerIsItsNearestSvg)
{
    TSVGPage page(QStringLiteral("<div style='padding:7px'><svg id=s style='margin-left:20px'><g id=g>"
                                 "<rect id=r/></g></svg></div><rect id=loose/>"));
    page.Layout();
    // The group between the rect and the svg is passed over as a container; a shape with no svg
    // above it has the document itself.
    auto* r = page.Get<TSVGBaseElement>("r");
    EXPECT_EQ(r->Container, page.Get("s"));
    EXPECT_EQ(page.Get("g")->Container, page.Get("s"));
    EXPECT_EQ(page.Get("loose")->Container, &page.Doc);
    // User coordinates count from the svg's content box.
    const TElement* svg = page.Get("s");
    EXPECT_EQ(r->RealLeft(), svg->RealLeft() + svg->InnerRect.Left);
    // 7 px of the div's padding plus the svg's margin of 20; the body has no margin. Downwards
    // only the padding counts.
    EXPECT_EQ(r->RealLeft(), 27);
    EXPECT_EQ(r->RealTop(), 7);
    // Without an svg a shape is unscaled.
    EXPECT_EQ(page.Get<TSVGBaseElement>("loose")->VXRatio(), 1.0);
}

TEST(SVGElements, PositionsScaleAboutTheOriginAndSizesByTheRatios)
{
    TSVGPage page(QStringLiteral("<svg id=s style='margin-left:10px;margin-top:4px'><rect id=r/></svg>"));
    page.Layout();
    auto* svg = page.Get<TSVGElement>("s");
    // Set after the layout, because a layout computes the ratios itself.
    svg->VXRatio = 2;
    svg->VYRatio = 0.5;
    const auto* r = page.Get<TSVGBaseElement>("r");
    // The numbers below are worked out from this origin, so the test stops here if it differs.
    ASSERT_EQ(r->SurfaceLeft(), 10);
    ASSERT_EQ(r->SurfaceTop(), 4);
    // 10 + (13 - 10) * 2: only the distance from the origin is scaled.
    EXPECT_EQ(r->XX(13), 16);
    EXPECT_EQ(r->YY(9), 6);  // 4 + Round(2.5), halves to even
    EXPECT_EQ(r->YY(11), 8); // 4 + Round(3.5)
    // Sizes have no origin to subtract: 7 * 2 is 14, and 5 * 0.5 is 2.5, which rounds to the even
    // 2.
    EXPECT_EQ(r->WW(7), 14);
    EXPECT_EQ(r->HH(5), 2);
}

} // namespace
