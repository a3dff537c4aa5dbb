// The sample page of inline SVG, as the render tool paints it: a few of its pixels, and
// the hover colour that the mouse brings.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_shapes.h"
#include "tools/text_file.h"

#include <gtest/gtest.h>

namespace {

QString SvgSample()
{
    QString html;
    EXPECT_TRUE(ReadTextFile(QStringLiteral(HT_SOURCE_DIR "/tools/samples/svg.html"), html));
    return html;
}

// A point of the svg's user space in the page's pixels.
TPoint At(TSVGPage& page, const char* Svg, int32_t x, int32_t y)
{
    const TElement* svg = page.Get(Svg);
    return {svg->RealLeft() + svg->InnerRect.Left + x, svg->RealTop() + svg->InnerRect.Top + y};
}

TEST(SVGSample, TheShapesShowTheirColours)
{
    TSVGPage page(SvgSample(), 800, 800);
    page.Layout();
    const QImage shown = page.Paint();
    const auto pixel = [&](const char* svg, int32_t x, int32_t y) {
        const TPoint p = At(page, svg, x, y);
        return shown.pixel(p.X, p.Y);
    };
    EXPECT_EQ(pixel("plain", 40, 30), 0xFF2060C0u);   // a rect
    EXPECT_EQ(pixel("plain", 120, 30), 0xFF40A040u);  // the rounded rect, filled
    EXPECT_EQ(pixel("plain", 40, 100), 0xFFF0C020u);  // a circle
    EXPECT_EQ(pixel("plain", 270, 30), 0xFF8040C0u);  // the hover rect, not hovered
    EXPECT_EQ(pixel("boxed", 40, 30), 0xFF2060C0u);   // the rect at 5 x 2 .. 35 x 2
    EXPECT_EQ(pixel("boxed", 68, 40), 0xFF2060C0u);
    EXPECT_EQ(pixel("boxed", 120, 30), 0xFF40A040u);  // the path at 45 x 2 .. 75 x 2
    EXPECT_EQ(pixel("groups", 30, 30), 0xFF2060C0u);  // scaled by 2: 10 .. 49
    EXPECT_EQ(pixel("groups", 45, 45), 0xFF2060C0u);
    EXPECT_EQ(pixel("groups", 120, 40), 0xFFC02020u); // moved by the matrix
    EXPECT_EQ(pixel("groups", 200, 40), 0xFFF0C020u); // translated once
    EXPECT_EQ(pixel("groups", 260, 115), 0xFF8040C0u);

    const TPoint hover = At(page, "plain", 270, 30);
    page.Doc.OnMouseMove(hover.X, hover.Y, {});
    const QImage hovered = page.Paint();
    EXPECT_EQ(hovered.pixel(hover.X, hover.Y), 0xFFFF8000u);
}

} // namespace
