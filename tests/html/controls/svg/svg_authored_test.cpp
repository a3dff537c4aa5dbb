// SVG as drawing tools export it and authors paste it: self-closed and unclosed shapes,
// view boxes that scale them, shapes reaching past the svg's box. Each fragment stands
// 10 px in from the page's corner; its pixels are read at a few points.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_shapes.h"

#include <gtest/gtest.h>

namespace {

struct TPixelCheck
{
    int32_t X, Y;    // on the page
    uint32_t Colour; // 0: nothing painted there
};

struct TAuthoredCase
{
    const char* Name;
    const char* Svg;
    std::vector<TPixelCheck> Checks;
};

void PrintTo(const TAuthoredCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AuthoredSvg : public testing::TestWithParam<TAuthoredCase>
{
};

TEST_P(AuthoredSvg, DrawsEveryShapeInsideItsBox)
{
    const TAuthoredCase& c = GetParam();
    TSVGPage page(QStringLiteral("<div style='padding:10px'>") + QString::fromUtf8(c.Svg) + QStringLiteral("</div>"),
                  140, 90);
    const QImage shown = page.Paint();
    for (const TPixelCheck& p : c.Checks) {
        if (p.Colour == 0) {
            EXPECT_EQ(AlphaOf(shown.pixel(p.X, p.Y)), 0u) << p.X << "," << p.Y;
        } else {
            EXPECT_EQ(shown.pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
        }
    }
    // Nothing lands outside the svg's box.
    const TSVGElement* svg = nullptr;
    for (TElement* e = page.Doc.NextElement(); e && !svg; e = e->NextElement())
        svg = dynamic_cast<TSVGElement*>(e);
    ASSERT_TRUE(svg);
    const TRect box = Rect(10, 10, 10 + svg->InnerRect.Width(), 10 + svg->InnerRect.Height());
    int32_t outside = 0;
    for (int32_t y = 0; y < shown.height(); ++y)
        for (int32_t x = 0; x < shown.width(); ++x)
            if (AlphaOf(shown.pixel(x, y)) != 0 && !(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom))
                ++outside;
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ShapePaint, AuthoredSvg,
    testing::Values(
        // The middle path ends in an unquoted value right before "/>".
        TAuthoredCase{"three self-closed paths",
                      "<svg width=100 height=40>"
                      "<path d='M10 10 h20 v20 h-20 z' fill='red' stroke='none'/>"
                      "<path d=M40,10h20v20h-20z stroke=none fill=#0f0/>"
                      "<path d='M70 10 h20 v20 h-20 z' fill='blue' stroke='none'/></svg>",
                      {{30, 30, Red}, {60, 30, Lime}, {90, 30, Blue}, {45, 30, 0}, {75, 30, 0}}},
        TAuthoredCase{"a self-closed rect and a circle",
                      "<svg width=100 height=40>"
                      "<rect x=10 y=10 width=20 height=20 stroke=none fill=#f00/>"
                      "<circle cx=60 cy=20 r=10 fill=blue stroke=none/></svg>",
                      {{30, 30, Red}, {70, 30, Blue}, {55, 30, 0}}},
        TAuthoredCase{"an unclosed path, a rect and an unclosed circle",
                      "<svg width=100 height=40>"
                      "<path d='M10 10 h20 v20 h-20 z' fill='red' stroke='none'>"
                      "<rect x=40 y=10 width=20 height=20 fill=blue stroke=none></rect>"
                      "<circle cx=80 cy=20 r=10 fill=lime stroke=none>"
                      "<rect x=95 y=10 width=4 height=20 fill=blue stroke=none></svg>",
                      {{30, 30, Red}, {60, 30, Blue}, {90, 30, Lime}, {106, 30, Blue}, {45, 30, 0}}},
        // 24 user units on 48 px: everything doubles about the svg's corner.
        TAuthoredCase{"a 24 x 24 icon on 48 px",
                      "<svg width=48 height=48 viewBox='0 0 24 24'>"
                      "<rect x=2 y=2 width=20 height=20 rx=4 ry=4 fill=red stroke=none/>"
                      "<circle cx=12 cy=12 r=6 fill=blue stroke=none/></svg>",
                      {{15, 15, 0},      // cut off by the doubled corner radius
                       {34, 34, Blue},   // the circle's centre, doubled
                       {34, 24, Blue},   // its radius, doubled
                       {50, 50, Red},    // the rect outside the circle
                       {53, 34, Red},    // the rect's doubled extent
                       {56, 34, 0}}},
        TAuthoredCase{"a path reaching past the box",
                      "<svg width=40 height=40><path d='M-20 -20 h80 v80 h-80 z' fill=red stroke=none/></svg>",
                      {{12, 12, Red}, {48, 48, Red}, {5, 5, 0}, {55, 30, 0}, {30, 55, 0}}}));

} // namespace

namespace {

// Whether some pixel in R, on the svg's page, has mostly the colour's channel.
bool InkOf(const QImage& image, const TRect& R, uint32_t (*Channel)(uint32_t))
{
    for (int32_t y = std::max(R.Top, 0); y < std::min(R.Bottom, image.height()); ++y)
        for (int32_t x = std::max(R.Left, 0); x < std::min(R.Right, image.width()); ++x) {
            const uint32_t c = image.pixel(x, y);
            if (AlphaOf(c) > 128 && Channel(c) > 200 && RedOf(c) < 60)
                return true;
        }
    return false;
}

uint32_t GreenChannel(uint32_t c)
{
    return (c >> 8) & 0xFF;
}

uint32_t BlueChannel(uint32_t c)
{
    return c & 0xFF;
}

} // namespace

// Each text is placed at its own x and y, with its baseline there, in its fill colour.
TEST(ShapePaint, EveryTextStandsAtItsOwnPointInItsFill)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100>"
                                 "<text id=a x=10 y=30 fill=#0f0 style='font-size:20px'>HH</text>"
                                 "<text id=b x=120 y=70 fill=blue style='font-size:20px'>HH</text></svg>"),
                  200, 100);
    const QImage shown = page.Paint();
    const TRect a = page.Get<TSVGTextElement>("a")->DR, b = page.Get<TSVGTextElement>("b")->DR;
    EXPECT_EQ(a.Left, 10);
    EXPECT_EQ(a.Top, 30 - 16); // the ascent is 0.8 of the size
    EXPECT_EQ(a.Width(), 20);  // two characters of half the size
    EXPECT_EQ(b.Left, 120);
    EXPECT_EQ(b.Top, 70 - 16);
    EXPECT_TRUE(InkOf(shown, Rect(5, 10, 45, 34), GreenChannel));
    EXPECT_FALSE(InkOf(shown, Rect(5, 10, 45, 34), BlueChannel));
    EXPECT_TRUE(InkOf(shown, Rect(115, 50, 155, 74), BlueChannel));
    EXPECT_TRUE(page.Get("b")->HitTest(125, 60, false));
    EXPECT_FALSE(page.Get("a")->HitTest(125, 60, false));
}

// A view box doubles a text's point and its glyphs, as it doubles rects.
TEST(ShapePaint, AViewBoxScalesTextPositionAndSize)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100 viewBox='0 0 100 50'>"
                                 "<text id=t x=10 y=40 style='font-size:10px'>HHHH</text></svg>"),
                  200, 100);
    const QImage shown = page.Paint();
    const TRect DR = page.Get<TSVGTextElement>("t")->DR;
    EXPECT_EQ(DR.Left, 20);
    EXPECT_EQ(DR.Width(), 40);     // 4 x 5 user units, doubled
    EXPECT_EQ(DR.Top, 80 - 16);    // the ascent of 8, doubled, above the baseline at 80
    const TRect ink = [&] {
        TRect R{200, 100, 0, 0};
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x)
                if (AlphaOf(shown.pixel(x, y)) != 0)
                    R = Rect(std::min(R.Left, x), std::min(R.Top, y), std::max(R.Right, x + 1), std::max(R.Bottom, y + 1));
        return R;
    }();
    EXPECT_NEAR(ink.Left, 20, 3);
    EXPECT_NEAR(ink.Bottom, 80, 2);
    EXPECT_GT(ink.Height(), 11); // an H of a 10 px font, doubled
    EXPECT_TRUE(page.Get("t")->HitTest(30, 75, false));
    EXPECT_FALSE(page.Get("t")->HitTest(15, 45, false));
}

// Text without a family of its own is drawn in one installed family, not in whatever
// stands in for the document's font on this machine; a family from a rule is kept.
TEST(ShapePaint, TextWithoutAFamilyIsDrawnInTheInstalledDefault)
{
    TSVGPage page(QStringLiteral("<svg><text id=a x=1 y=20>x<tspan id=s>y</tspan></text></svg>"
                                 "<svg style='font-family:Liberation Serif'><text id=b x=1 y=20>y</text></svg>"
                                 "<svg><text id=c x=1 y=20 style='font-family:Liberation Mono'>z</text></svg>"));
    page.Paint();
    EXPECT_EQ(page.Get("a")->Style()->FontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(page.Get("s")->Style()->FontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(page.Get("b")->Style()->FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(page.Get("c")->Style()->FontName, QStringLiteral("Liberation Mono"));
}
