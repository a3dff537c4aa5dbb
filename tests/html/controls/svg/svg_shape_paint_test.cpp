// Rects, circles, text and groups painted: where their pixels land, at scale 1 and 2,
// with and without a view box, and with which colours.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_paint_colors.h"
#include "html/controls/svg/svg_shapes.h"
#include "html/controls/svg/svg_style.h"

#include <gtest/gtest.h>

namespace {

bool Painted(uint32_t pixel)
{
    return AlphaOf(pixel) != 0;
}

// The bounds of the pixels painted at all within Area (empty when none is).
TRect Ink(const QImage& image, const TRect& Area)
{
    TRect R{Area.Right, Area.Bottom, Area.Left, Area.Top};
    for (int32_t y = std::max(Area.Top, 0); y < std::min(Area.Bottom, image.height()); ++y)
        for (int32_t x = std::max(Area.Left, 0); x < std::min(Area.Right, image.width()); ++x)
            if (Painted(image.pixel(x, y)))
                R = Rect(std::min(R.Left, x), std::min(R.Top, y), std::max(R.Right, x + 1), std::max(R.Bottom, y + 1));
    return R.IsEmpty() ? TRect{} : R;
}

// The shapes of one svg of 300 x 150: a rect, a path, a circle and a text, all scaled
// by the view box.
QString ScaledShapes(const char* ViewBox)
{
    return QStringLiteral("<svg id=s width=300 height=150 %1>"
                          "<rect x=10 y=10 width=20 height=10 fill=red stroke=none/>"
                          "<path d='M 120 10 h 10 v 10 h -10 z' fill=blue stroke=none/>"
                          "<circle cx=100 cy=50 r=10 fill=lime stroke=none/>"
                          "<text id=t x=20 y=60 style='font-size:20px'>HH</text></svg>")
        .arg(QString::fromUtf8(ViewBox));
}

TEST(ShapePaint, AViewBoxScalesRectsPathsCirclesAndText)
{
    for (const float scale : {1.0f, 2.0f}) {
        const auto at = [scale](const QImage& image, int32_t x, int32_t y) {
            return image.pixel(int32_t(x * scale), int32_t(y * scale));
        };
        TSVGPage plain(ScaledShapes(""), 320, 160);
        QImage shown = plain.Paint(scale);
        EXPECT_EQ(at(shown, 15, 15), Red) << scale;
        EXPECT_FALSE(Painted(at(shown, 35, 15))) << scale;
        EXPECT_EQ(at(shown, 125, 15), Blue) << scale;
        EXPECT_FALSE(Painted(at(shown, 135, 15))) << scale;
        EXPECT_EQ(at(shown, 100, 50), Lime) << scale;
        EXPECT_EQ(plain.Get<TSVGTextElement>("t")->DR.Left, 20) << scale;

        TSVGPage doubled(ScaledShapes("viewBox='0 0 150 75'"), 320, 160);
        shown = doubled.Paint(scale);
        EXPECT_DOUBLE_EQ(doubled.Get<TSVGElement>("s")->VXRatio, 2);
        EXPECT_EQ(at(shown, 25, 25), Red) << scale; // 20 .. 59 by 20 .. 39
        EXPECT_EQ(at(shown, 58, 38), Red) << scale;
        EXPECT_FALSE(Painted(at(shown, 61, 30))) << scale;
        EXPECT_FALSE(Painted(at(shown, 30, 41))) << scale;
        EXPECT_EQ(at(shown, 255, 35), Blue) << scale; // 240 .. 260 by 20 .. 40
        EXPECT_EQ(at(shown, 200, 100), Lime) << scale; // the centre doubled
        EXPECT_EQ(at(shown, 200, 118), Lime) << scale;
        EXPECT_FALSE(Painted(at(shown, 200, 122))) << scale; // r doubled to 20
        EXPECT_FALSE(Painted(at(shown, 100, 50))) << scale;
        EXPECT_EQ(doubled.Get<TSVGTextElement>("t")->DR.Left, 40) << scale;
    }
}

// A view box without width or height gives ratio 1 on that axis.
TEST(ShapePaint, AnEmptyViewBoxSideGivesRatioOne)
{
    const struct
    {
        const char* ViewBox;
        double X, Y;
    } cases[] = {
        {"0 0 0 75", 1, 2},
        {"10 0 10 75", 1, 2},
        {"0 0 150 0", 2, 1},
        {"0 20 150 10", 2, 1}, // a negative height
        {"0 0 0 0", 1, 1},
    };
    for (const auto& c : cases) {
        TSVGPage page(QStringLiteral("<svg id=s width=300 height=150 viewBox='%1'>"
                                     "<rect x=10 y=10 width=20 height=10 fill=red/></svg>")
                          .arg(QString::fromUtf8(c.ViewBox)),
                      320, 160);
        const QImage shown = page.Paint();
        const auto* svg = page.Get<TSVGElement>("s");
        EXPECT_DOUBLE_EQ(svg->VXRatio, c.X) << c.ViewBox;
        EXPECT_DOUBLE_EQ(svg->VYRatio, c.Y) << c.ViewBox;
        // The fill ends at 10 + 20 x ratio, 10 + 10 x ratio.
        EXPECT_EQ(Ink(shown, Rect(0, 0, 320, 160)),
                  Rect(int32_t(10 * c.X), int32_t(10 * c.Y), int32_t(30 * c.X) + 1, int32_t(20 * c.Y) + 1))
            << c.ViewBox;
    }
}

struct TRectColorCase
{
    const char* Attributes;
    uint32_t Inside; // the pixel inside, 0 for nothing painted
    uint32_t Edge;   // the pixel on the left edge, outside the fill's reach of the stroke
};

void PrintTo(const TRectColorCase& c, std::ostream* os)
{
    *os << c.Attributes;
}

class RectColors : public testing::TestWithParam<TRectColorCase>
{
};

// The rect's fill covers the pixels 20 .. 79, its one-pixel outline runs on 20 and 80.
TEST_P(RectColors, PaintTheirFillThenTheirOutline)
{
    TSVGPage page(QStringLiteral("<svg width=100 height=100><rect x=20 y=20 width=60 height=60 %1/></svg>")
                      .arg(QString::fromUtf8(GetParam().Attributes)));
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(50, 50), GetParam().Inside);
    EXPECT_EQ(shown.pixel(80, 50), GetParam().Edge);
    EXPECT_EQ(shown.pixel(50, 80), GetParam().Edge);
    EXPECT_FALSE(Painted(shown.pixel(81, 50)));
    EXPECT_FALSE(Painted(shown.pixel(19, 50)));
}

INSTANTIATE_TEST_SUITE_P(
    ShapePaint, RectColors,
    testing::Values(
        // Nothing declared: filled and outlined in opaque black.
        TRectColorCase{"", Black, Black}, TRectColorCase{"fill=none stroke=blue", 0, Blue},
        TRectColorCase{"fill=red stroke=blue stroke-opacity=1", Red, Blue},
        // The element's opacity wins over the fill's and the stroke's.
        TRectColorCase{"fill=red fill-opacity=0.2 stroke=none opacity=0.5", 0x80FF0000, 0},
        TRectColorCase{"opacity=0.5", 0, 0x80000000}, // an unset fill then paints nothing
        TRectColorCase{"fill=red fill-opacity=0.5 stroke=blue stroke-opacity=0", 0x80FF0000, 0},
        TRectColorCase{"fill=red fill-opacity=0 stroke=none", 0, 0}));

TEST(ShapePaint, ShapeColorsKeepTheirOwnAlphaAndTreatUnsetAsBlack)
{
    const struct
    {
        uint32_t Color;
        float Opacity;
        bool Painted;
        uint32_t Expected;
    } cases[] = {
        {0xFF0000FF, 1, true, 0xFF0000FF}, {0, 1, true, 0xFF000000},          {0xFFFF0000, 0.5f, true, 0x80FF0000},
        {0x80FF0000, 0.5f, true, 0x40FF0000}, {0xFF0000FF, 0, false, 0}, {SVGNoColor, 1, false, 0},
    };
    for (const auto& c : cases) {
        uint32_t out = 0;
        EXPECT_EQ(SVGShapeColor(c.Color, c.Opacity, out), c.Painted) << std::hex << c.Color;
        if (c.Painted) {
            EXPECT_EQ(out, c.Expected) << std::hex << c.Color;
        }
    }
}

TEST(ShapePaint, ARoundedRectIsFilledInItsShapeThenOutlined)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100>"
                                 "<rect x=20 y=20 width=60 height=60 rx=15 ry=15 fill=red stroke=blue/>"
                                 "<rect x=120 y=20 width=60 height=60 rx=0 ry=5 fill=red stroke=blue/></svg>"),
                  200, 100);
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(50, 50), Red);
    EXPECT_EQ(shown.pixel(50, 20), Blue);
    EXPECT_FALSE(Painted(shown.pixel(22, 22))); // cut off by the corner
    EXPECT_EQ(shown.pixel(150, 50), Red);
    EXPECT_EQ(shown.pixel(122, 22), Red); // rx 0: square corners, still filled
}

TEST(ShapePaint, ACircleIsFilledThenOutlinedInItsSquare)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=100>"
                                 "<circle cx=50 cy=50 r=20 fill=red stroke=blue opacity=0.5/></svg>"),
                  200, 100);
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(50, 50), Red); // the element's opacity is not used
    // The outline, drawn over the fill, runs on the circle of radius 20.
    for (const TPoint p : {TPoint{50, 30}, TPoint{70, 50}, TPoint{50, 70}, TPoint{30, 50}})
        EXPECT_GT(BlueOf(shown.pixel(p.X, p.Y)), 2 * RedOf(shown.pixel(p.X, p.Y))) << p.X << "," << p.Y;
    EXPECT_EQ(Ink(shown, Rect(0, 0, 200, 100)), Rect(30, 30, 71, 71));
    EXPECT_FALSE(Painted(shown.pixel(33, 33))); // in the square, outside the circle
}

// x 100 is the start, middle or end of the run's ink; y 50 its baseline.
TEST(ShapePaint, TextIsPlacedByItsAnchorAndBaseline)
{
    const struct
    {
        const char* Anchor;
        int32_t Left;
    } cases[] = {{"start", 100}, {"middle", 80}, {"end", 60}};
    for (const auto& c : cases) {
        TSVGPage page(QStringLiteral("<svg width=200 height=100><text id=t x=100 y=50 text-anchor=%1 "
                                     "style='font-size:20px'>HHHH</text></svg>")
                          .arg(QString::fromUtf8(c.Anchor)),
                      200, 100);
        const QImage shown = page.Paint();
        const TRect DR = page.Get<TSVGTextElement>("t")->DR;
        EXPECT_EQ(DR.Left, c.Left) << c.Anchor;
        EXPECT_EQ(DR.Width(), 40) << c.Anchor;    // four characters of half the font size
        EXPECT_EQ(DR.Top, 50 - 16) << c.Anchor;   // the ascent is 0.8 of the size
        // The glyphs are drawn in a real font, wider than the measured ones: their ink
        // starts at the placed left edge.
        const TRect ink = Ink(shown, Rect(0, 0, 200, 100));
        EXPECT_NEAR(ink.Left, c.Left, 3) << c.Anchor;
        EXPECT_NEAR(ink.Bottom, 50, 3) << c.Anchor;
    }
}

// A rotation turns the run about (x, y); the next shape is drawn unturned.
TEST(ShapePaint, RotatedTextTurnsAboutItsAnchorPointOnly)
{
    TSVGPage page(QStringLiteral("<svg width=200 height=200><text id=t x=100 y=150 transform='rotate(-90)' "
                                 "style='font-size:20px'>HHHH</text>"
                                 "<rect x=10 y=10 width=40 height=10 fill=blue stroke=none/></svg>"),
                  200, 200);
    const QImage shown = page.Paint();
    const TRect ink = Ink(shown, Rect(60, 60, 200, 200));
    // The run goes up from (100, 150), its glyphs left of x = 100.
    EXPECT_GT(ink.Height(), 30);
    EXPECT_LT(ink.Width(), 20);
    EXPECT_NEAR(ink.Right, 100, 3);
    EXPECT_NEAR(ink.Bottom, 150, 3);
    EXPECT_EQ(Ink(shown, Rect(0, 0, 60, 60)), Rect(10, 10, 50, 20));
    const TRect DR = page.Get<TSVGTextElement>("t")->DR;
    EXPECT_EQ(DR.Left, 100 - 16);
    EXPECT_EQ(DR.Bottom, 150);
    EXPECT_TRUE(page.Get("t")->HitTest(95, 130, false));
    EXPECT_FALSE(page.Get("t")->HitTest(120, 140, false));

    // Turned the other way and anchored at its end, the run lies above and left of (x, y).
    TSVGPage ended(QStringLiteral("<svg width=200 height=200><text x=100 y=100 transform='rotate(90)' "
                                  "text-anchor=end style='font-size:20px'>HHHH</text></svg>"),
                   200, 200);
    const TRect turned = Ink(ended.Paint(), Rect(0, 0, 200, 200));
    EXPECT_GT(turned.Height(), 30);
    EXPECT_NEAR(turned.Left, 100, 3);
    EXPECT_NEAR(turned.Top, 60, 3); // the measured run ends at y; real glyphs reach further
}

struct TGroupCase
{
    const char* Transform;
    TRect Child; // where the child's 10 x 10 rect at (10, 10) lands, in the svg
};

// The svg stands 20 px down the page, so that transforms are seen to work about its
// origin; the sibling after the group is drawn untransformed.
TEST(ShapePaint, GroupsTransformTheirChildrenOnly)
{
    const TGroupCase cases[] = {
        {"scale(2, 2)", Rect(20, 20, 40, 40)},
        {"scale(2)", Rect(20, 20, 40, 40)},
        {"scale(2, 1)", Rect(20, 10, 40, 20)},
        {"matrix(1, 0, 0, 1, 30, 5)", Rect(40, 15, 50, 25)},
        {"matrix(2 0 0 2 0 0)", Rect(20, 20, 40, 40)},
        {"matrix(1, 0, 0, 1, 30)", Rect(10, 10, 20, 20)}, // fewer than six: ignored
        {"translate(30, 0)", Rect(40, 10, 50, 20)},        // moved once
        {"scale(0)", TRect{}},
    };
    for (const float scale : {1.0f, 2.0f})
        for (const TGroupCase& c : cases) {
            TSVGPage page(QStringLiteral("<div style='height:20px'></div><svg width=150 height=100>"
                                         "<g transform='%1'><rect x=10 y=10 width=10 height=10 fill=red "
                                         "stroke=none/></g>"
                                         "<rect x=100 y=60 width=20 height=10 fill=blue stroke=none/></svg>")
                              .arg(QString::fromUtf8(c.Transform)),
                          160, 130);
            const QImage shown = page.Paint(scale);
            const auto device = [scale](const TRect& R) {
                return R.Right == 0 ? TRect{} : Rect(int32_t(R.Left * scale), int32_t((R.Top + 20) * scale),
                                                     int32_t(R.Right * scale), int32_t((R.Bottom + 20) * scale));
            };
            const TRect red = Ink(shown, Rect(0, 0, int32_t(95 * scale), int32_t(130 * scale)));
            // The fill's edges may be half-covered pixels once scaled.
            const int32_t slack = int32_t(scale);
            const auto expectNear = [&](const TRect& ink, const TRect& expected) {
                EXPECT_NEAR(ink.Left, expected.Left, slack) << c.Transform << " at " << scale;
                EXPECT_NEAR(ink.Top, expected.Top, slack) << c.Transform << " at " << scale;
                EXPECT_NEAR(ink.Right, expected.Right, slack) << c.Transform << " at " << scale;
                EXPECT_NEAR(ink.Bottom, expected.Bottom, slack) << c.Transform << " at " << scale;
            };
            const auto centre = [&](const TRect& R) { return shown.pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
            if (c.Child.Right == 0) {
                EXPECT_TRUE(red.IsEmpty()) << c.Transform;
            } else {
                expectNear(red, device(c.Child));
                EXPECT_EQ(centre(device(c.Child)), Red) << c.Transform << " at " << scale;
            }
            expectNear(Ink(shown, Rect(int32_t(95 * scale), 0, shown.width(), shown.height())),
                       device(Rect(100, 60, 120, 70)));
            EXPECT_EQ(centre(device(Rect(100, 60, 120, 70))), Blue) << c.Transform << " at " << scale;
        }
}

} // namespace
