/*
 * Checks creating, filling and changing the alpha of 32-bit bitmaps by reading the stored pixels
 * directly. Creating and filling work with premultiplied colour, while the alpha functions replace
 * only the top byte.
 */
#include "html/markup/graphics/bitmap_effects.h"

#include <gtest/gtest.h>

namespace {

uint32_t PixelAt(const QImage& image, int x, int y)
{
    // Reads the stored value, since QImage::pixel would undo the premultiplication.
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

} // namespace

TEST(BitmapEffects, CreateAndFillPremultiply)
{
    EXPECT_TRUE(CreateARGBBitmap(0, 5, 0xFFFFFFFF).isNull());
    EXPECT_TRUE(CreateARGBBitmap(5, -1, 0xFFFFFFFF).isNull());

    QImage image = CreateARGBBitmap(4, 3, 0x80FF8000);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.size(), QSize(4, 3));
    // 96 dots per inch, as 96 / 0.0254 is 3779.5.
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(PixelAt(image, 3, 2), 0x80804000u); // 255 * 128 / 255, 128 * 128 / 255 = 64.25
    EXPECT_EQ(PixelAt(CreateARGBBitmap(2, 2, 0), 1, 1), 0u);
}

TEST(BitmapEffects, FillRectIsClippedToTheBitmap)
{
    QImage image = CreateARGBBitmap(4, 4, 0);
    FillRectARGB(image, Rect(-10, 2, 100, 1000), 0xFF0000FF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(image, x, y), y >= 2 ? 0xFF0000FFu : 0u) << x << "," << y;
    FillRectARGB(image, Rect(10, 10, 20, 20), 0xFFFFFFFF); // wholly outside: nothing
    FillRectARGB(image, Rect(3, 0, 1, 4), 0xFFFFFFFF);     // inverted: nothing
    EXPECT_EQ(PixelAt(image, 3, 0), 0u);
}

TEST(BitmapEffects, AlphaAndKeyColour)
{
    QImage image = CreateARGBBitmap(3, 1, 0);
    // The pointer is taken once and read after each call, which works because the functions change
    // the pixels in place.
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(0));
    row[0] = 0x10FFFFFE; // key colour
    row[1] = 0x10FFFFFF;
    row[2] = 0x00123456;
    // The key is compared without alpha: 0x10FFFFFE matches 0xFFFFFE and keeps its 0x10.
    SetBitmapAlphaExcept(image, 0xC0, 0xFFFFFE);
    EXPECT_EQ(row[0], 0x10FFFFFEu);
    EXPECT_EQ(row[1], 0xC0FFFFFFu);
    EXPECT_EQ(row[2], 0xC0123456u);
    SetBitmapAlpha(image, 0x20);
    EXPECT_EQ(row[0], 0x20FFFFFEu);
    EXPECT_EQ(row[2], 0x20123456u);
}
