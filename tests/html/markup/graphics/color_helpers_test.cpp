/*
 * Checks colour arithmetic on packed 24-bit values, the conversion to HSV and back, themed colours
 * read from a widget's palette, and rectangle helpers. The tests share no state. Plain colours
 * have red in the high byte, while ThemedColorToARGB takes red in the low byte and returns opaque
 * ARGB.
 */
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/graphics/rect_helpers.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(ColorHelpers, PackingLightenAndDarken)
{
    EXPECT_EQ(MakeRGB(1, 2, 3), 0x00010203u);
    // Half the distance to 255 is added to each channel: 128 + 64 = 192, which is 0xC0.
    EXPECT_EQ(LightenColor(0x808080, 50), 0xC0C0C0u); // 63.5 rounds to 64
    EXPECT_EQ(DarkenColor(0x808080, 50), 0x404040u);
    // Alpha is dropped, channels are limited instead of spilling into their neighbours.
    EXPECT_EQ(LightenColor(0xFF102030, 0), 0x102030u);
    // The empty channels reach 382 and are limited to 255.
    EXPECT_EQ(LightenColor(0x00FF00, 150), 0xFFFFFFu);
    EXPECT_EQ(DarkenColor(0x10FF20, 200), 0u);
}

TEST(ColorHelpers, HsvRoundTrip)
{
    struct Case
    {
        uint32_t Color;
        double H, S, V;
    };
    // Saturation and value are percentages. Grey and black have no hue of their own, and 300 is
    // the fixed answer; with saturation 0 the way back does not depend on it.
    const Case cases[] = {
        {0xFF0000, 0, 100, 100},
        {0x00FF00, 120, 100, 100},
        {0x0000FF, 240, 100, 100},
        {0xFF00FF, 300, 100, 100},
        {0x808080, 300, 0, 12800.0 / 255}, // grey: hue 300, value 50.2
        {0x000000, 300, 0, 0},
    };
    for (const Case& c : cases) {
        THSVColor v;
        RGBToHSV(c.Color, v);
        EXPECT_DOUBLE_EQ(v.Hue, c.H) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(v.Saturation, c.S) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(v.Value, c.V) << std::hex << c.Color;
        EXPECT_EQ(HSVToRGB(v), c.Color) << std::hex << c.Color;
    }
    EXPECT_EQ(HSVToRGB({0, 100, 100}), 0xFF0000u);
    EXPECT_EQ(HSVToRGB({60, 100, 100}), 0xFFFF00u);
    EXPECT_EQ(HSVToRGB({0, 0, 50}), 0x808080u); // 127.5 rounds to the even 128
    // A hue just below the full circle must leave the top byte empty.
    EXPECT_EQ(HSVToRGB({359, 100, 100}) >> 24, 0u);
}

TEST(ColorHelpers, ThemedColorSwapsBytesAndReadsThePalette)
{
    // Without a control, plain colours still work: red and blue change places and alpha becomes
    // 0xFF.
    EXPECT_EQ(ThemedColorToARGB(nullptr, 0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(ThemedColorToARGB(nullptr, 0x332211), 0xFF112233u);

    // Qt needs a QApplication before any widget is created.
    QWidget control;
    QPalette palette = control.palette();
    // The colours are set in the active group and have three different channels, so a swap of red
    // and blue would show.
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(200, 201, 202));
    control.setPalette(palette);
    EXPECT_EQ(ThemedColorToARGB(&control, clBtnFace), 0xFF010203u);
    EXPECT_EQ(ThemedColorToARGB(&control, clHighlight), 0xFF0A141Eu);
    EXPECT_EQ(ThemedColorToARGB(&control, clInfoBk), 0xFFC8C9CAu);
    EXPECT_EQ(ThemedColorToARGB(&control, clSystemColor | 25), 0xFF000000u); // no such colour
    EXPECT_EQ(ThemedColorToARGB(&control, clSystemColor | 200), 0xFF000000u);
}

TEST(RectHelpers, Arithmetic)
{
    TRect c;
    IntersectRects(Rect(0, 0, 10, 10), Rect(20, 5, 30, 15), c);
    // Left is the larger of 0 and 20, right the smaller of 10 and 30. Callers must test for Right
    // below Left themselves.
    EXPECT_EQ(c, Rect(20, 5, 10, 10)); // disjoint: right below left, no emptiness test
    EXPECT_LT(c.Right, c.Left);
    IntersectRects(Rect(0, 0, 10, 10), Rect(5, -5, 30, 8), c);
    EXPECT_EQ(c, Rect(5, 0, 10, 8));

    EXPECT_TRUE(PointInRect(Rect(0, 0, 10, 10), {0, 0}));
    EXPECT_TRUE(PointInRect(Rect(0, 0, 10, 10), {9, 9}));
    // Left and top belong to the rectangle, right and bottom do not.
    EXPECT_FALSE(PointInRect(Rect(0, 0, 10, 10), {10, 5}));
    EXPECT_FALSE(PointInRect(Rect(0, 0, 10, 10), {5, 10}));

    TRect r = Rect(1, 2, 11, 22);
    MoveRectTo(r, 100, 200);
    EXPECT_EQ(r, Rect(100, 200, 110, 220));
    InflateRectBy(r, 2, -3);
    // Each side moves: 2 outwards on the left and right, 3 inwards at the top and bottom for the
    // negative amount.
    EXPECT_EQ(r, Rect(98, 203, 112, 217));
    EXPECT_EQ(RectWidth(r), 14);
    EXPECT_TRUE(SameRect(r, Rect(98, 203, 112, 217)));
    EXPECT_FALSE(SameRect(r, Rect(98, 203, 112, 218)));
    // The last two numbers are width and height: 4 - 1 = 3 and 8 - 2 = 6.
    EXPECT_EQ(MakeSRect(1, 2, 4, 8), (TSRect{1, 2, 3, 6}));
}
