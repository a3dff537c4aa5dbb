/*
 * Paints styled boxes onto a small picture and reads the pixels back, to pin down where
 * backgrounds, borders, shadows and content blur land. A test puts boxes on a TPaintBench with a
 * rectangle and CSS text, calls Paint and examines the QImage it returns. Rectangles leave out
 * their right and bottom edges, so expected counts are plain width times height. Where edges are
 * smoothed, tests use tolerances or sample points away from the edge. Some also look at what
 * painting leaves in the style or the surface, such as a forgotten image name, a cached shadow
 * bitmap or a shared pen.
 */
#include "html/engine/support/paint_test_util.h"

#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/bitmap_effects.h"
#include "html/markup/graphics/gauss_blur.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"

namespace box_decorations_test {

namespace {

TEST(Backgrounds, ColourFillsExactlyTheBorderBox)
{
    TPaintBench bench;
    bench.Box(Rect(10, 20, 40, 30), u"background-color: red");
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, Rect(10, 20, 40, 30)));
    // Counted over the whole picture, so together with the check above it proves that no red falls
    // outside the box.
    EXPECT_EQ(CountColor(image, Red), 30 * 10);
}

TEST(Backgrounds, OpacityBlendsTheColourAndZeroPaintsNothing)
{
    TPaintBench bench;
    TElement* half = bench.Box(Rect(0, 0, 20, 20), u"background-color: blue; opacity: 0.5");
    bench.Box(Rect(30, 0, 50, 20), u"background-color: blue; opacity: 0; box-shadow: 4px 4px 0 black;"
                                   "border: 2px solid red");
    const QImage image = bench.Paint();
    // Half blue over white keeps blue at 255 and halves red to about 127.
    const uint32_t c = image.pixel(10, 10);
    EXPECT_NEAR(RedOf(c), 127, 2);
    EXPECT_NEAR(BlueOf(c), 255, 1);
    // The area reaches past the box's 50 x 20 corner to 60 x 30, which takes in the shadow that
    // would end at 54 x 24.
    EXPECT_TRUE(AllColor(image, White, Rect(30, 0, 60, 30)));
    EXPECT_EQ(half->Style()->fBackground->Color, Blue); // the style keeps its colour
}

// A 10 x 6 image, red on the left half, lime on the right, in a 60 x 30 box at (20, 10).
struct ImageCase
{
    // Declarations appended to the background-image rule that the test writes itself.
    const char16_t* css;
    TRect redTile;   // where one tile's red half lands (whole picture coordinates)
    int32_t tiles;   // how many red halves the box shows
};

class BackgroundImages : public testing::TestWithParam<ImageCase>
{
};

TEST_P(BackgroundImages, PlaceTilesByRepeatAndPosition)
{
    TPaintBench bench;
    bench.doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return HalvesPng(10, 6); };
    bench.Box(Rect(20, 10, 80, 40), QStringLiteral("background-image: url(tile.png); ") + QString::fromUtf16(GetParam().css));
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, GetParam().redTile)) << QString::fromUtf16(GetParam().css).toStdString();
    // One red half is 5 x 6 = 30 pixels, so six tiles must give exactly 180. A clipped, missing or
    // overlapping tile would change the sum.
    EXPECT_EQ(CountColor(image, Red), GetParam().tiles * 5 * 6);
    EXPECT_EQ(CountColor(image, Red, Rect(0, 0, 100, 10)) + CountColor(image, Red, Rect(0, 40, 100, 100)), 0);
}

// The box holds 60 / 10 = 6 tiles across and 30 / 6 = 5 down, hence 30 for repeat. Right bottom
// starts at 80 - 10 = 70 and 40 - 6 = 34; centre at 20 + 50 / 2 = 45 and 10 + 24 / 2 = 22. The
// repeating cases name the last tile of the row or column, so repetition must reach the far edge.
INSTANTIATE_TEST_SUITE_P(
    Painting, BackgroundImages,
    testing::Values(ImageCase{u"background-repeat: no-repeat", Bounds(20, 10, 5, 6), 1},
                    ImageCase{u"background-repeat: no-repeat; background-position: right bottom",
                              Bounds(70, 34, 5, 6), 1}, // flush with the right and bottom edges
                    ImageCase{u"background-repeat: no-repeat; background-position: center center",
                              Bounds(45, 22, 5, 6), 1},
                    ImageCase{u"background-repeat: no-repeat; background-position: 7px 3px", Bounds(27, 13, 5, 6), 1},
                    ImageCase{u"background-repeat: repeat-x", Bounds(70, 10, 5, 6), 6},
                    ImageCase{u"background-repeat: repeat-y", Bounds(20, 34, 5, 6), 5},
                    ImageCase{u"background-repeat: repeat", Bounds(70, 34, 5, 6), 30}));

// Scaled tiles: the 10 x 6 image at 20 x 12, fitted into the 60 x 30 box (50 x 30, once)
// and covering it (60 x 36, once). Scaled edges are smoothed, so only their insides
// are checked.
TEST(Backgrounds, ImagesAreScaledToTheirSize)
{
    struct Case
    {
        const char16_t* css;
        std::vector<std::pair<int32_t, uint32_t>> columns; // colour at x, at y 20
    };
    // A tile 20 px wide changes colour every 10 px from x 20, so 24 is red, 34 lime, 44 red again
    // and 74 lime. Contain scales by 5, which leaves 10 of the 60 columns bare, hence white at 75.
    // Cover scales by 6 and changes colour at 50, midway between the two samples.
    for (const Case& c :
         {Case{u"background-size: 20px 12px", {{24, Red}, {34, Lime}, {44, Red}, {74, Lime}}},
          Case{u"background-size: 20px", {{24, Red}, {34, Lime}, {44, Red}, {74, Lime}}},
          Case{u"background-size: contain", {{32, Red}, {57, Lime}, {75, White}}},
          Case{u"background-size: cover", {{35, Red}, {65, Lime}}}}) {
        TPaintBench bench;
        bench.doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return HalvesPng(10, 6); };
        bench.Box(Rect(20, 10, 80, 40), QStringLiteral("background-image: url(tile.png); ") + QString::fromUtf16(c.css));
        const QImage image = bench.Paint();
        for (auto [x, color] : c.columns)
            EXPECT_EQ(image.pixel(x, 20), color) << QString::fromUtf16(c.css).toStdString() << " at " << x;
    }
}

TEST(Backgrounds, AnImageThatCannotBeLoadedIsForgottenAndSkipsTheGradient)
{
    TPaintBench bench;
    int32_t asked = 0;
    // Empty bytes stand for a failed load; the counter shows whether a later paint asks again.
    bench.doc.OnGetImage = [&](THtDocument*, const QString&, TElement*) {
        ++asked;
        return QByteArray();
    };
    TElement* e = bench.Box(Rect(0, 0, 20, 20),
                            u"background: url(missing.png); background-color: red;"
                            "background-image: linear-gradient(top, blue, blue)");
    // Written straight into the style, so that a file name and the gradient are both present
    // whatever the declarations above left there.
    e->Style()->fBackground->Image = QStringLiteral("missing.png");
    QImage image = bench.Paint();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(e->Style()->fBackground->Image.isEmpty());
    EXPECT_EQ(image.pixel(5, 5), Red); // the colour, no gradient in that paint
    image = bench.Paint();
    // The name was cleared by the first paint, so the second does not ask for the image and gets
    // as far as the gradient.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(image.pixel(5, 5), Blue);
}

TEST(Backgrounds, GradientsRunFromTheTopOrFromTheLeft)
{
    TPaintBench bench;
    bench.Box(Rect(0, 0, 50, 100), u"background: linear-gradient(top, red, blue)");
    bench.Box(Rect(50, 0, 100, 100), u"background: linear-gradient(left, red 0%, lime 50%, blue 100%)");
    const QImage image = bench.Paint();
    // Samples sit a little inside the ends, so the colours are not quite pure: x 51 is 3 percent
    // along, which is 6 percent of the way from red to lime, leaving red near 240.
    EXPECT_GT(RedOf(image.pixel(25, 1)), 240);
    EXPECT_GT(BlueOf(image.pixel(25, 98)), 240);
    EXPECT_NEAR(RedOf(image.pixel(25, 50)), 128, 6);
    EXPECT_EQ(image.pixel(10, 50), image.pixel(40, 50)); // vertical: rows are one colour
    EXPECT_GT(RedOf(image.pixel(51, 50)), 225);
    EXPECT_GT(GreenOf(image.pixel(75, 50)), 225);
    EXPECT_GT(BlueOf(image.pixel(98, 50)), 225);
    EXPECT_EQ(image.pixel(75, 10), image.pixel(75, 90)); // horizontal: columns are one colour
}

TEST(Backgrounds, TheBodyCoversTheWholeDocument)
{
    TPaintBench bench(100, 80);
    // The tag alone makes the difference: the box measures 42 x 22, yet all 8000 pixels must be
    // red.
    bench.Box(Rect(8, 8, 50, 30), u"background-color: red")->SetTag(QStringLiteral("body"));
    const QImage image = bench.Paint();
    EXPECT_EQ(CountColor(image, Red), 100 * 80);
}

// --- Borders ---

TEST(Borders, UniformSquareBordersCoverTheirWidthInsideTheBox)
{
    for (int32_t w : {1, 3}) {
        TPaintBench bench;
        bench.Box(Rect(10, 10, 50, 40), QStringLiteral("border: %1px solid red").arg(w));
        const QImage image = bench.Paint();
        // The ring is the box less its inside: 1200 - 38 * 28 = 136 pixels at width 1 and 1200 -
        // 34 * 24 = 384 at width 3.
        EXPECT_EQ(CountColor(image, Red), 40 * 30 - (40 - 2 * w) * (30 - 2 * w)) << w;
        EXPECT_TRUE(AllColor(image, Red, Rect(10, 10, 50, 10 + w))) << w;
        EXPECT_TRUE(AllColor(image, Red, Rect(50 - w, 10, 50, 40))) << w;
        EXPECT_TRUE(AllColor(image, White, Rect(10 + w, 10 + w, 50 - w, 40 - w))) << w;
    }
}

TEST(Borders, SidesOfDifferentColoursShareTheCornersAlongTheDiagonal)
{
    TPaintBench bench;
    bench.Box(Rect(10, 10, 50, 50), u"border-style: solid; border-width: 6px;"
                                    "border-color: red lime blue yellow");
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Red, Rect(16, 10, 44, 16)));
    EXPECT_TRUE(AllColor(image, Lime, Rect(44, 16, 50, 44)));
    EXPECT_TRUE(AllColor(image, Blue, Rect(16, 44, 44, 50)));
    EXPECT_TRUE(AllColor(image, Yellow, Rect(10, 16, 16, 44)));
    // A corner pixel takes the colour of the nearer side. Here 14, 11 is 4 px in from the left but
    // 1 px from the top, so it is red.
    EXPECT_EQ(image.pixel(14, 11), Red);    // above the top-left diagonal
    EXPECT_EQ(image.pixel(11, 14), Yellow); // below it
    EXPECT_EQ(image.pixel(48, 45), Lime);
    EXPECT_EQ(image.pixel(45, 48), Blue);
    EXPECT_TRUE(AllColor(image, White, Rect(16, 16, 44, 44)));
}

TEST(Borders, DottedAndDashedSidesHaveGapsAtEveryWidth)
{
    struct Case
    {
        const char16_t* css;
        TRect band; // the side to look at
    };
    // The last band leaves out the 5 px corners, where the top and bottom sides would add their
    // own dashes.
    for (const Case& c : {Case{u"border-top: 1px dotted red", Rect(10, 10, 90, 11)},
                          Case{u"border-bottom: 4px dotted red", Rect(10, 46, 90, 50)},
                          Case{u"border-left: 4px dashed red", Rect(10, 10, 14, 50)},
                          Case{u"border: 5px dashed red", Rect(85, 15, 90, 45)}}) {
        TPaintBench bench;
        bench.Box(Rect(10, 10, 90, 50), c.css);
        const QImage image = bench.Paint();
        // The bounds are loose because the dash pattern is not fixed here: in the 80-pixel band of
        // the 1 px case more than 20 and fewer than 70 must be red. A solid line fails the upper
        // bound, a missing one the lower.
        const int32_t area = c.band.Width() * c.band.Height();
        const int32_t red = CountColor(image, Red, c.band);
        EXPECT_GT(red, area / 4) << QString::fromUtf16(c.css).toStdString();
        EXPECT_LT(red, area * 7 / 8) << QString::fromUtf16(c.css).toStdString();
    }
}

TEST(Borders, RoundedCornersLeaveTheCornerPixelsOut)
{
    for (const char16_t* css : {u"border: 2px solid red; border-radius: 10px",
                                u"border: 2px solid red; border-radius: 10px 10px 10px 0"}) {
        TPaintBench bench;
        bench.Box(Rect(10, 10, 60, 50), css);
        const QImage image = bench.Paint();
        const std::string name = QString::fromUtf16(css).toStdString();
        EXPECT_EQ(image.pixel(10, 10), White) << name;
        EXPECT_EQ(image.pixel(59, 10), White) << name;
        EXPECT_EQ(image.pixel(35, 10), Red) << name;  // the middle of the top edge
        EXPECT_EQ(image.pixel(59, 30), Red) << name;  // the middle of the right edge
        EXPECT_EQ(image.pixel(35, 30), White) << name; // inside
        // The arc's centre is 20, 20; this pixel's middle lies about 9.2 from it, between the
        // inner radius 8 and the outer 10.
        EXPECT_NE(image.pixel(13, 13), White) << name; // on the arc
    }
    TPaintBench bench;
    bench.Box(Rect(10, 10, 60, 50), u"border: 2px solid red; border-radius: 10px 10px 10px 0");
    // The fourth radius belongs to the bottom-left corner, whose last pixel is 10, 49.
    EXPECT_EQ(bench.Paint().pixel(10, 49), Red); // the square corner
}

TEST(Borders, TheSharedPenIsGivenBackAsItWas)
{
    TPaintBench bench;
    bench.Box(Rect(10, 10, 60, 50), u"border-style: dashed solid; border-width: 3px 1px; border-color: red");
    bench.Box(Rect(10, 60, 60, 90), u"border: 4px dotted red");
    TGPPen* pen = bench.doc.Surface->GetPen(Red);
    // A copy by value, since pen points at the object the surface hands out and painting may alter
    // it. Both boxes draw red dashed or dotted sides, so a setting left changed would carry over
    // to later red lines.
    const TGPPen before = *pen;
    bench.Paint();
    EXPECT_EQ(*pen, before);
}

// --- Shadows ---

TEST(Shadows, AnOffsetShadowShowsBesideTheBoxButNotUnderIt)
{
    TPaintBench bench;
    bench.Box(Rect(20, 20, 50, 50), u"box-shadow: 6px 8px 0 black");
    const QImage image = bench.Paint();
    EXPECT_TRUE(AllColor(image, Black, Rect(50, 28, 56, 58)));
    EXPECT_TRUE(AllColor(image, Black, Rect(26, 50, 56, 58)));
    EXPECT_TRUE(AllColor(image, White, Rect(20, 20, 50, 50))); // the box itself has no background
    // The shadow covers 26 to 56 by 28 to 58. Its overlap with the box, 24 x 22 pixels, stays
    // unpainted, which leaves 900 - 528 = 372.
    EXPECT_EQ(CountColor(image, Black), 30 * 30 - 24 * 22);
}

TEST(Shadows, BlurSpreadsTheEdgeFromTwoPixelsOn)
{
    // The shadow's box spans x 40 to 69; the box itself hides 20 to 49.
    const auto shadow = [](const char16_t* css) {
        TPaintBench bench;
        bench.Box(Rect(20, 20, 50, 50), css);
        return bench.Paint();
    };
    const QImage sharp = shadow(u"box-shadow: 20px 0 1px black");
    EXPECT_EQ(sharp.pixel(69, 35), Black); // blur 1 is not blurred
    EXPECT_EQ(sharp.pixel(70, 35), White);
    const QImage blurred = shadow(u"box-shadow: 20px 0 4px black");
    // Twelve pixels or more from either side edge of the shadow, out of reach of a blur of 4, and
    // just right of the box that would hide it.
    EXPECT_EQ(blurred.pixel(52, 35), Black);
    EXPECT_NE(blurred.pixel(69, 35), Black); // the edge is soft
    EXPECT_NE(blurred.pixel(71, 35), White); // and reaches beyond the box
    EXPECT_EQ(blurred.pixel(90, 35), White);
}

TEST(Shadows, RoundedShadowsFadeLikeAPlainBlurOfTheBox)
{
    // The blur works corners out in two dimensions and copies the long edges from one
    // profile; all of it must match a plain blur of the whole shape.
    TPaintBench bench(200, 200);
    TElement* e = bench.Box(Rect(20, 20, 120, 140), u"border-radius: 8px; box-shadow: 0 0 8px black");
    bench.Paint();
    // Filled by the Paint above, which therefore has to come first.
    const THtShadowCache& cache = *e->Style()->BoxShadow()->ShadowCache;
    QImage plain = CreateARGBBitmap(cache.B.width(), cache.B.height(), 0);
    {
        TGPGraphics G(plain);
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        // Uses the cache's own box position and the element's own path, so both bitmaps hold the
        // same shape in the same place and can be compared pixel by pixel.
        G.FillPath(TGPSolidBrush(Black), e->BoxPath(cache.Box));
    }
    TGaussKernel K;
    MakeGaussKernel(K, 7, 255, 1); // the blur of 8 less one
    // The first rectangle spans the whole bitmap; the second is inverted, from 1 to 0, and so
    // holds no pixel.
    BlurRegion(plain, K, Rect(0, 0, plain.width() - 1, plain.height() - 1), Rect(1, 1, 0, 0));
    int32_t worst = 0;
    for (int32_t y = 0; y < plain.height(); ++y)
        for (int32_t x = 0; x < plain.width(); ++x)
            if (!PtInRect(cache.Box, {x, y}))
                worst = std::max(worst, std::abs(qAlpha(cache.B.pixel(x, y)) - qAlpha(plain.pixel(x, y))));
    EXPECT_LE(worst, 6); // the corner squares cut the far tails of the kernel
}

TEST(Shadows, TheBlurredBitmapIsBuiltOnceWhileNothingChanges)
{
    TPaintBench bench;
    TElement* e = bench.Box(Rect(20, 20, 50, 50), u"box-shadow: 5px 5px 6px black");
    bench.Paint();
    const THtShadowCache* cache = e->Style()->BoxShadow()->ShadowCache.get();
    ASSERT_NE(cache, nullptr);
    // QImage gives a new key when its contents change, so an equal key means that the bitmap was
    // neither rebuilt nor touched.
    const qint64 first = cache->B.cacheKey();
    const QImage image = bench.Paint();
    EXPECT_EQ(cache->B.cacheKey(), first);
    Apply(*e->Style(), u"box-shadow: 5px 6px 6px black");
    const QImage moved = bench.Paint();
    EXPECT_NE(cache->B.cacheKey(), first);
    // The shadow's lower edge moves from 55 to 56, so row 55 goes from just outside the shadow to
    // just inside and must darken.
    EXPECT_NE(moved.pixel(40, 55), image.pixel(40, 55));
}

TEST(Shadows, BitmapsReachNoFurtherThanTheVisibleArea)
{
    TPaintBench bench(100, 100);
    TElement* e = bench.Box(Rect(-50000, -50000, 50000, 50000), u"box-shadow: 5px 5px 8px black");
    bench.Paint();
    const THtShadowCache* cache = e->Style()->BoxShadow()->ShadowCache.get();
    ASSERT_NE(cache, nullptr);
    // The visible size plus a fixed allowance for the blur, 132 px at the most, against a box
    // 100000 px wide.
    EXPECT_LE(cache->B.width(), 100 + 4 * 8);
    EXPECT_LE(cache->B.height(), 100 + 4 * 8);
    // A blurred, reflected box of that size copies only what can be seen.
    TPaintBench blurred(100, 100);
    TElement* huge = blurred.Box(Rect(-50000, -50000, 50000, 50000), u"background: blur(4) red; box-reflect: below 0");
    // The position is relative to the parent, so -50000 + 50000 puts this child at the picture's
    // top-left 10 x 10.
    blurred.Box(*huge, Rect(50000, 50000, 50010, 50010), u"background-color: blue");
    const QImage image = blurred.Paint();
    EXPECT_EQ(image.pixel(50, 50), Red);
    EXPECT_NE(image.pixel(4, 4), Red); // the blue corner, blurred
    // Boxes out of sight and empty boxes make no bitmap.
    TPaintBench far;
    TElement* gone = far.Box(Rect(500, 500, 600, 600), u"box-shadow: 5px 5px 8px black");
    TElement* empty = far.Box(Rect(10, 10, 10, 10), u"box-shadow: 1px 1px 0 black");
    far.Paint();
    EXPECT_EQ(gone->Style()->BoxShadow()->ShadowCache, nullptr);
    EXPECT_EQ(empty->Style()->BoxShadow()->ShadowCache, nullptr);
}

// --- Content-box blur ---

TEST(ContentBlur, SoftensWhatTheContentBoxShows)
{
    TPaintBench bench;
    TElement* box = bench.Box(Rect(10, 10, 90, 90), u"background: blur(3)");
    // The child ends at x 50 of the picture, in the middle of the blurred box. Samples 30 px to
    // either side keep their pure colours, while the first column past the edge must turn grey.
    bench.Box(*box, Rect(0, 0, 40, 80), u"background-color: black");
    const QImage image = bench.Paint();
    EXPECT_EQ(image.pixel(20, 50), Black);
    EXPECT_EQ(image.pixel(80, 50), White);
    const uint32_t edge = image.pixel(50, 50);
    EXPECT_NE(edge, Black);
    EXPECT_NE(edge, White);
}

} // namespace

} // namespace box_decorations_test
