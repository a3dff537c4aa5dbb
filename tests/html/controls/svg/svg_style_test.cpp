// The SVG style: what its properties read, what passes to children, and how
// presentation attributes weigh against style-sheet rules.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_shapes.h"
#include "html/controls/svg/svg_style.h"

#include <gtest/gtest.h>

namespace {

// Id must name an element that carries the SVG style: casting to a reference throws std::bad_cast
// on a plain style, so the test fails there instead of reading fields that don't exist. The
// reference points into the page's element, so the page must outlive it.
const TSVGElementStyle& StyleOf(const TSVGPage& page, const char* Id)
{
    return dynamic_cast<const TSVGElementStyle&>(*page.Get(Id)->Style());
}

TEST(SVGStyle, EveryShapeHasTheSVGStyle)
{
    TSVGPage page(QStringLiteral("<svg id=s><g id=g><rect id=r/><circle id=c/><text id=t>x</text>"
                                 "<path id=p/><image id=i/></g></svg>"));
    for (const char* id : {"g", "r", "c", "t", "p", "i"})
        EXPECT_TRUE(dynamic_cast<TSVGElementStyle*>(page.Get(id)->Style())) << id;
    // The svg element itself keeps a plain style. A pointer cast gives null for that, where
    // StyleOf would throw.
    EXPECT_FALSE(dynamic_cast<TSVGElementStyle*>(page.Get("s")->Style()));
}

TEST(SVGStyle, ReadsThePaintProperties)
{
    TSVGPage page(QStringLiteral("<svg><path id=a style='fill:red;stroke:#00f;stroke-width:3px;"
                                 "fill-opacity:.25;stroke-opacity:40%'/>"
                                 "<path id=b style='fill:none;stroke:none;fill-opacity:2;stroke-opacity:-1'/>"
                                 "<path id=c/></svg>"));
    // The style's type can be checked without a layout, as in the test above; its values are read
    // only after one.
    page.Layout();
    const TSVGElementStyle& a = StyleOf(page, "a");
    EXPECT_EQ(a.Fill, Red);
    EXPECT_EQ(a.Stroke, Blue);
    EXPECT_EQ(a.StrokeWidth.MeasureToPixels(), 3);
    EXPECT_FLOAT_EQ(a.FillOpacity, 0.25f);
    // A percentage is stored as a fraction: 40% becomes 0.4.
    EXPECT_FLOAT_EQ(a.StrokeOpacity, 0.4f);
    const TSVGElementStyle& b = StyleOf(page, "b");
    // "none" has its own value, distinct from the 0 of an undeclared colour below. The difference
    // matters when painting: SVGShapeColor refuses SVGNoColor but turns 0 into opaque black.
    EXPECT_EQ(b.Fill, SVGNoColor);
    EXPECT_EQ(b.Stroke, SVGNoColor);
    // Opacities are clamped to 0 .. 1, so 2 reads as 1 and -1 as 0.
    EXPECT_FLOAT_EQ(b.FillOpacity, 1);
    EXPECT_FLOAT_EQ(b.StrokeOpacity, 0);
    const TSVGElementStyle& c = StyleOf(page, "c");
    EXPECT_EQ(c.Fill, 0u);
    EXPECT_EQ(c.Stroke, 0u);
    EXPECT_FLOAT_EQ(c.FillOpacity, 1);
    EXPECT_FLOAT_EQ(c.StrokeOpacity, 1);
    EXPECT_EQ(c.WhiteSpace, wsNowrap);
}

TEST(SVGStyle, AttributesOutweighStyleSheetRules)
{
    TSVGPage page(QStringLiteral("<style>path {fill: blue; stroke: blue; stroke-width: 9px; opacity: 0.3}"
                                 "#p {fill-opacity: 0.1}</style>"
                                 "<svg><path id=p fill=red stroke=lime stroke-width=2 fill-opacity=0.5 "
                                 "opacity=50% d='M 0 0'/><path id=q d='M 0 0'/></svg>"));
    page.Layout();
    const TSVGElementStyle& p = StyleOf(page, "p");
    EXPECT_EQ(p.Fill, Red);
    EXPECT_EQ(p.Stroke, Lime);
    EXPECT_EQ(p.StrokeWidth.MeasureToPixels(), 2);
    // Even the id rule's 0.1 loses to the attribute's 0.5.
    EXPECT_FLOAT_EQ(p.FillOpacity, 0.5f);
    EXPECT_FLOAT_EQ(p.Opacity(), 0.5f);
    // With no attributes of its own, q takes the rule's blue, which proves that the rule matches
    // paths at all.
    EXPECT_EQ(StyleOf(page, "q").Fill, Blue);
}

TEST(SVGStyle, OpacitiesPassToChildrenAndColoursDoNot)
{
    TSVGPage page(QStringLiteral("<svg><g id=g fill=red stroke=blue stroke-width=4 fill-opacity=0.5 "
                                 "stroke-opacity=0.25><path id=p d='M 0 0'/></g></svg>"));
    page.Layout();
    const TSVGElementStyle& p = StyleOf(page, "p");
    // 0 means undeclared here, not the group's red. The group's opacities differ from the default
    // 1, so the values found below can only be inherited.
    EXPECT_EQ(p.Fill, 0u);
    EXPECT_EQ(p.Stroke, 0u);
    EXPECT_FLOAT_EQ(p.StrokeWidth.fValue, 0);
    EXPECT_FLOAT_EQ(p.FillOpacity, 0.5f);
    EXPECT_FLOAT_EQ(p.StrokeOpacity, 0.25f);
}

TEST(SVGStyle, ComparesAndCopiesItsOwnPartOnlyWithAnotherSVGStyle)
{
    TSVGElementStyle a, b;
    a.Fill = Red;
    a.StrokeWidth.SetMeasureValue(3);
    a.FillOpacity = 0.5f;
    EXPECT_FALSE(a.SameStyle(b, false));
    b.Assign(a);
    EXPECT_TRUE(a.SameStyle(b, false));
    EXPECT_EQ(b.Fill, Red);
    // The measure keeps a pointer to the style it belongs to. A memberwise copy would leave b's
    // width pointing at a, so Assign has to keep it on b.
    EXPECT_EQ(b.StrokeWidth.Style, &b);
    b.FillOpacity = 0.500001f; // within 1e-5
    EXPECT_TRUE(a.SameStyle(b, true));

    // A plain style: only the engine's part counts, and the SVG part stays.
    TElementStyle plain;
    // a is red with a width of 3, yet equals a style that has neither.
    EXPECT_TRUE(a.SameStyle(plain, false));
    plain.SetOpacity(0.5f);
    EXPECT_FALSE(a.SameStyle(plain, false));
    a.Assign(plain);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.5f);
    EXPECT_EQ(a.Fill, Red);
    EXPECT_TRUE(dynamic_cast<TSVGElementStyle*>(a.NewStyle().get()));
}

} // namespace
