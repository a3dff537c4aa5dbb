#include "html/markup/graphics/bitmap_effects.h"
#include "html/markup/graphics/gauss_blur.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

namespace gauss_blur_test {

namespace {

uint32_t PixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

int64_t IntWeightSum(const TGaussKernel& K)
{
    int64_t sum = 0;
    for (int32_t i = -K.Radius; i <= K.Radius; ++i)
        sum += K.IntWeight(i);
    return sum;
}

// A 100 x 100 bitmap with an opaque blue square filled over R = (20, 20, 80, 80), the
// shape ending one pixel before R's right and bottom edges.
QImage ShadowFixture()
{
    QImage image = CreateARGBBitmap(100, 100, 0);
    FillRectARGB(image, Rect(20, 20, 79, 79), 0xFF0000FF);
    return image;
}

} // namespace

TEST(GaussKernel, RadiusAndWeights)
{
    TGaussKernel K;
    MakeGaussKernel(K, 1, 255, 1);
    EXPECT_EQ(K.Radius, 2); // the mass beyond offset 3 is below 1/510, beyond 2 it is not
    EXPECT_EQ(K.IntWeight(-2), K.IntWeight(2));
    EXPECT_GT(K.IntWeight(0), K.IntWeight(1));
    EXPECT_GE(IntWeightSum(K), 16777215);
    EXPECT_LE(IntWeightSum(K), 16777215 + 2 * K.Radius + 1);
    float used = 0;
    for (int32_t i = -K.Radius; i <= K.Radius; ++i)
        used += K.Weights[i + kGaussMaxRadius];
    EXPECT_NEAR(used, 1.0f, 1e-6);

    MakeGaussKernel(K, 5, 255, 1);
    EXPECT_GT(K.Radius, 10);
    MakeGaussKernel(K, 1000, 255, 1); // a flat kernel stays within its 61 taps
    EXPECT_LE(K.Radius, kGaussMaxRadius);
    for (double deviation : {0.0, -3.0}) { // narrowest kernel: one tap, the line unchanged
        MakeGaussKernel(K, deviation, 255, 1);
        EXPECT_EQ(K.Radius, 1);
        EXPECT_EQ(K.IntWeight(1), 0);
    }
}

TEST(GaussBlur, BlurLineKeepsSkippedPositionsAndClampsAtTheEnds)
{
    TGaussKernel K;
    MakeGaussKernel(K, 1, 255, 1);
    // A step from 0 to 0xFF in every byte in the middle of a 20-pixel line.
    std::vector<uint32_t> line(20, 0), scratch(20);
    std::fill(line.begin() + 10, line.end(), 0xFFFFFFFFu);
    std::vector<uint32_t> blurred = line;
    BlurLine(blurred.data(), 19, K, 0, 1, 19, 0, scratch.data()); // skip range empty
    EXPECT_EQ(blurred[0], 0u);
    EXPECT_EQ(blurred[19], 0xFFFFFFFFu); // taps beyond the end read the end pixel
    EXPECT_GT(blurred[9] & 0xFF, 0u);
    EXPECT_LT(blurred[10] & 0xFF, 0xFFu);
    EXPECT_EQ(blurred[9] & 0xFF, blurred[9] >> 24); // every byte alike

    std::vector<uint32_t> skipped = line;
    BlurLine(skipped.data(), 19, K, 12, 8, 100, -5, scratch.data()); // Lo and Hi limited
    EXPECT_EQ(skipped[9], line[9]);   // inside 8..12: kept
    EXPECT_EQ(skipped[7], blurred[7]); // outside: blurred
}

TEST(GaussBlur, ShadowLeavesTheInteriorAndMirrorsTheCorners)
{
    QImage image = ShadowFixture();
    const QImage before = image.copy();
    // Corner radius 4: corner squares of half-size b = 8, the interior inset d = 8, edge
    // bands 2e = 16 deep, which is wider than the kernel reaches. The shape ends at 78,
    // so its untouched interior runs from 20 + 8 to 78 - 8.
    DrawShadowBlur(image, Rect(20, 20, 80, 80), 0xFF0000FF, true, 4, 3);

    for (int y = 28; y <= 70; ++y)
        for (int x = 28; x <= 70; ++x)
            ASSERT_EQ(PixelAt(image, x, y), PixelAt(before, x, y)) << x << "," << y;

    // The edges are soft: a halo outside, a partly transparent rim inside.
    const uint32_t outside = PixelAt(image, 18, 50) >> 24;
    const uint32_t rim = PixelAt(image, 20, 50) >> 24;
    EXPECT_GT(outside, 0u);
    EXPECT_LT(rim, 255u);
    EXPECT_GT(rim, outside);
    EXPECT_EQ(PixelAt(image, 18, 40), PixelAt(image, 18, 60)); // one profile along the edge
    EXPECT_EQ(PixelAt(image, 50, 18) >> 24, outside);          // same profile on the top edge

    // Corners: row y of the top-left square reappears at row 98 - y, column x at 98 - x
    // (the edge bands, placed on R, later cover the inner rim of the copies).
    for (int y = 12; y <= 25; ++y)
        for (int x = 12; x <= 25; ++x) {
            ASSERT_EQ(PixelAt(image, x, 98 - y), PixelAt(image, x, y)) << x << "," << y;
            ASSERT_EQ(PixelAt(image, 98 - x, y), PixelAt(image, x, y)) << x << "," << y;
        }
    EXPECT_LT(PixelAt(image, 20, 20) >> 24, rim); // the corner is softer than the edge
}

TEST(GaussBlur, ShadowWithoutUniformCornersBlursEachCorner)
{
    QImage image = ShadowFixture();
    DrawShadowBlur(image, Rect(20, 20, 80, 80), 0xFF0000FF, false, 0, 3);
    EXPECT_GT(PixelAt(image, 18, 18) >> 24, 0u);
    EXPECT_GT(PixelAt(image, 80, 80) >> 24, 0u);
    EXPECT_LT(PixelAt(image, 78, 78) >> 24, 255u);
}

TEST(GaussBlur, SmallRadiusWrongFormatAndPlainBlur)
{
    QImage image = ShadowFixture();
    const QImage before = image.copy();
    DrawShadowBlur(image, Rect(20, 20, 80, 80), 0xFF0000FF, true, 0, 0.05f);
    EXPECT_EQ(image, before);

    QImage rgb(10, 10, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    try {
        DrawShadowBlur(rgb, Rect(2, 2, 8, 8), 0xFF000000, true, 0, 2);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Blur only works for 32-bit bitmaps"));
    }

    // The background blur: colour 0 and a huge corner radius blur the whole bitmap.
    DrawShadowBlur(image, Rect(0, 0, 100, 100), 0, true, 10000, 2);
    EXPECT_GT(PixelAt(image, 18, 50) >> 24, 0u);
    EXPECT_LT(PixelAt(image, 20, 50) >> 24, 255u);
    EXPECT_EQ(PixelAt(image, 50, 50), PixelAt(before, 50, 50));
}

TEST(GaussBlur, AbsurdSizesStayBounded)
{
    QImage image = ShadowFixture();
    DrawShadowBlur(image, Rect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2), 0xFF0000FF, true,
                   INT_MAX / 4, 3);
    DrawShadowBlur(image, Rect(20, 20, 80, 80), 0xFF0000FF, false, 0, 1e30f);
    DrawShadowBlur(image, Rect(-1000000000, 20, 1000000000, 80), 0xFF0000FF, true, 1000, 5);
    BlurRegion(image, TGaussKernel{}, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(1, 1, 0, 0));
    SUCCEED();
}

} // namespace gauss_blur_test
