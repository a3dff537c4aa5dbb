// Paths painted: their shape by pixels, their colours and opacities by pixel alpha, the
// cached copy moved and rescaled with its svg.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_path_element.h"
#include "html/controls/svg/svg_style.h"

#include <gtest/gtest.h>

namespace svg_path_paint_test {

namespace {

QString InSvg(const QString& shapes)
{
    return QStringLiteral("<svg id=s style='width:100px;height:100px'>") + shapes + QStringLiteral("</svg>");
}

TEST(PathPaint, ATriangleIsFilledAndOutlined)
{
    TSVGPage page(InSvg(QStringLiteral("<path id=p d='m 10 10 l 80 0 l -40 80 z' fill=red stroke=blue "
                                       "stroke-width=3/>")));
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(50, 30), Red);
    EXPECT_EQ(shown.pixel(50, 10), Blue); // on the top edge
    EXPECT_EQ(AlphaOf(shown.pixel(5, 50)), 0u);
    EXPECT_EQ(AlphaOf(shown.pixel(50, 95)), 0u);
}

TEST(PathPaint, WithoutDeclarationsAPathIsABlackOutline)
{
    TSVGPage page(InSvg(QStringLiteral("<path d='M 10 10 L 90 10 L 90 90 Z'/>"
                                       "<path d='M 10 50 L 50 50' stroke=none/>")));
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(50, 10), Black); // the one-pixel outline covers row 10
    EXPECT_EQ(AlphaOf(shown.pixel(50, 9)), 0u);
    EXPECT_EQ(AlphaOf(shown.pixel(50, 11)), 0u);
    EXPECT_EQ(AlphaOf(shown.pixel(70, 30)), 0u); // no fill
    EXPECT_EQ(AlphaOf(shown.pixel(30, 50)), 0u); // stroke none draws nothing
}

// A move joins the figure by a line; only Z ends it.
TEST(PathPaint, OnlyZSeparatesFigures)
{
    TSVGPage page(InSvg(QStringLiteral("<path d='M 10 10 L 30 10 M 50 10 L 70 10' fill=none/>"
                                       "<path d='M 10 50 L 30 50 Z M 50 50 L 70 50' fill=none/>")));
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(40, 10), Black);
    EXPECT_EQ(shown.pixel(20, 50), Black);
    EXPECT_EQ(AlphaOf(shown.pixel(40, 50)), 0u);
}

struct TColorCase
{
    const char* Attributes;
    uint32_t Fill;   // the colour inside, 0 for nothing painted
    uint32_t Stroke; // the colour of the outline (5 px wide) outside the fill
};

void PrintTo(const TColorCase& c, std::ostream* os)
{
    *os << c.Attributes;
}

class PathColors : public testing::TestWithParam<TColorCase>
{
};

// Colours keep red, green and blue; alpha is the colour's own times the opacities.
TEST_P(PathColors, HaveTheAlphaOfTheirOpacities)
{
    TSVGPage page(InSvg(QStringLiteral("<path d='M 20 20 L 80 20 L 80 80 L 20 80 Z' stroke-width=5 %1/>")
                            .arg(QString::fromUtf8(GetParam().Attributes))));
    const QImage shown = page.Paint();
    const auto expectColor = [](uint32_t pixel, uint32_t expected) {
        if (AlphaOf(expected) == 0) {
            EXPECT_EQ(AlphaOf(pixel), 0u);
            return;
        }
        EXPECT_NEAR(int(AlphaOf(pixel)), int(AlphaOf(expected)), 1);
        EXPECT_NEAR(RedOf(pixel), RedOf(expected), 2);
        EXPECT_NEAR(GreenOf(pixel), GreenOf(expected), 2);
        EXPECT_NEAR(BlueOf(pixel), BlueOf(expected), 2);
    };
    expectColor(shown.pixel(50, 50), GetParam().Fill);
    expectColor(shown.pixel(50, 18), GetParam().Stroke); // the outer half of the outline
}

INSTANTIATE_TEST_SUITE_P(
    Opacities, PathColors,
    testing::Values(TColorCase{"fill=red stroke=lime", Red, Lime},
                    // An unset fill paints nothing; an unset stroke is black.
                    TColorCase{"", 0, Black},
                    TColorCase{"fill=red fill-opacity=0.5 stroke-opacity=0.2", 0x80FF0000, 0x33000000},
                    // Opacity 0 paints nothing, not opaque black.
                    TColorCase{"fill=red fill-opacity=0 stroke=blue stroke-opacity=0", 0, 0},
                    // Percentages are shares; values outside 0..1 are held to it.
                    TColorCase{"fill=red fill-opacity=50% stroke=blue stroke-opacity=7", 0x80FF0000, Blue},
                    TColorCase{"fill=red fill-opacity=-3 stroke=blue", 0, Blue},
                    // A colour's own alpha is scaled, not masked.
                    TColorCase{"fill='rgba(0,0,255,0.5)' fill-opacity=0.5", 0x400000FF, Black},
                    // The element's opacity multiplies both.
                    TColorCase{"fill=red stroke=blue opacity=0.5", 0x80FF0000, 0x800000FF}));

// The pen colour is exactly the stroke with the full alpha: nothing carries into it.
TEST(PathPaint, AnOpaqueStrokeKeepsItsColourExactly)
{
    TSVGPage page(InSvg(QStringLiteral("<path id=p d='M 20 20 L 80 20' stroke=red stroke-opacity=1 "
                                       "stroke-width=4/>")));
    page.Paint();
    const auto* path = page.Get<TSVGPathElement>("p");
    ASSERT_TRUE(path->P);
    EXPECT_EQ(path->P->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(path->P->GetWidth(), 4);
    EXPECT_FALSE(path->B); // an unset fill needs no brush
}

TEST(PathPaint, ARestyleRecoloursTheBrushAndPen)
{
    TSVGPage page(InSvg(QStringLiteral("<path id=p d='M 20 20 L 80 20 L 80 80 Z' fill=red stroke=blue/>")));
    page.Paint();
    auto* path = page.Get<TSVGPathElement>("p");
    path->ParseAttribute(QStringLiteral("fill"), QStringLiteral("lime"));
    path->ParseAttribute(QStringLiteral("stroke-width"), QStringLiteral("6"));
    path->CalcStyle(page.Doc.Styles.get());
    EXPECT_EQ(path->B->GetColor(), Lime);
    EXPECT_EQ(path->P->GetWidth(), 6);
}

TEST(PathPaint, ArcsSweepByTheirFlag)
{
    TSVGPage page(InSvg(QStringLiteral("<path d='M 10 30 A 20 20 0 0 1 50 30 Z' fill=red stroke=none/>"
                                       "<path d='M 10 70 A 20 20 0 0 0 50 70 Z' fill=blue stroke=none/>"
                                       // Radii too small grow to span the end points.
                                       "<path d='M 60 30 A 1 1 0 0 1 90 30 Z' fill=lime stroke=none/>")));
    const QImage shown = page.Paint();
    EXPECT_EQ(shown.pixel(30, 20), Red);  // clockwise from the left: over the top
    EXPECT_EQ(AlphaOf(shown.pixel(30, 40)), 0u);
    EXPECT_EQ(shown.pixel(30, 80), Blue); // counter-clockwise: under
    EXPECT_EQ(AlphaOf(shown.pixel(30, 60)), 0u);
    EXPECT_EQ(shown.pixel(75, 20), Lime);
    EXPECT_EQ(AlphaOf(shown.pixel(75, 14)), 0u); // radius 15, not more
}

// Pixels that are neither empty nor fully covered: the anti-aliased edge.
int32_t PartlyCovered(const QImage& image)
{
    int32_t n = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            n += AlphaOf(image.pixel(x, y)) != 0 && AlphaOf(image.pixel(x, y)) != 255;
    return n;
}

TEST(PathPaint, CrispEdgesTurnAntiAliasingOffForPaths)
{
    const QString triangle = QStringLiteral("<path d='M 10 10 L 90 30 L 30 90 Z' fill=red stroke=none/></svg>");
    TSVGPage smooth(QStringLiteral("<svg style='width:100px;height:100px'>") + triangle);
    TSVGPage crisp(QStringLiteral("<svg style='width:100px;height:100px' shape-rendering=crispEdges>") + triangle);
    TSVGPage lower(QStringLiteral("<svg style='width:100px;height:100px' shape-rendering=crispedges>") + triangle);
    EXPECT_GT(PartlyCovered(smooth.Paint()), 50);
    EXPECT_EQ(PartlyCovered(crisp.Paint()), 0);
    EXPECT_GT(PartlyCovered(lower.Paint()), 50);
}

// The copy is moved with its svg, never rebuilt, and keeps its shape.
TEST(PathPaint, APathMovedWithItsSvgKeepsItsShape)
{
    TSVGPage page(QStringLiteral("<div id=d style='height:10px'></div>") +
                  InSvg(QStringLiteral("<path id=p d='M 10 10 L 40 10 L 40 40 Z' fill=red stroke=none/>")));
    QImage shown = page.Paint();
    auto* path = page.Get<TSVGPathElement>("p");
    const TGPRectF before = path->PathRect;
    EXPECT_EQ(shown.pixel(35, 25), Red);

    page.Get("d")->Style()->Height.SetMeasurePixels(40);
    page.Doc.NeedRecalc = true;
    shown = page.Paint();
    EXPECT_NEAR(path->PathRect.Y, before.Y + 30, 1e-3);
    EXPECT_NEAR(path->PathRect.X, before.X, 1e-3);
    EXPECT_NEAR(path->PathRect.Width, before.Width, 1e-3);
    EXPECT_NEAR(path->PathRect.Height, before.Height, 1e-3);
    EXPECT_EQ(path->CurrentY, path->SurfaceTop());
    EXPECT_EQ(shown.pixel(35, 55), Red);
    EXPECT_EQ(AlphaOf(shown.pixel(35, 25)), 0u);
}

// A new d or new ratios (a resized svg) make the copy afresh.
TEST(PathPaint, TheCopyIsRebuiltForANewPathOrNewRatios)
{
    TSVGPage page(InSvg(QStringLiteral("<path id=p d='M 10 10 L 40 10 L 40 40 Z' fill=red/>")));
    page.Paint();
    auto* path = page.Get<TSVGPathElement>("p");
    EXPECT_NEAR(path->PathRect.Width, 30, 1e-3);

    auto* svg = page.Get<TSVGElement>("s");
    svg->VXRatio = 2;
    page.Paint();
    EXPECT_NEAR(path->PathRect.Width, 60, 1e-3);
    EXPECT_NEAR(path->PathRect.Height, 30, 1e-3);
    EXPECT_NEAR(path->PathRect.X, path->SurfaceLeft() + 20, 1e-3);

    path->ParseAttribute(QStringLiteral("d"), QStringLiteral("M 0 0 L 5 5"));
    EXPECT_FALSE(path->Path);
    EXPECT_FALSE(path->Translated);
    page.Paint();
    EXPECT_NEAR(path->PathRect.Width, 10, 1e-3);
}

TEST(PathPaint, APathWithoutDataDrawsAndHitsNothing)
{
    TSVGPage page(InSvg(QStringLiteral("<path id=p fill=red/>")));
    const QImage shown = page.Paint();
    EXPECT_EQ(CountColor(shown, 0), shown.width() * shown.height());
    EXPECT_FALSE(page.Get("p")->HitTest(50, 50, false));
}

} // namespace

} // namespace svg_path_paint_test
