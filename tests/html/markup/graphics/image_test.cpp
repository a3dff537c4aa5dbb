/*
 * Decodes pictures built in memory and checks their pixels, frame timing, texture brush and lookup
 * by name. An image takes its data in the constructor or later through OnLoaded, as raw bytes or
 * as text with one character per byte. Animation runs in two steps: NextFrame adds up time and
 * picks the frame to come, and CheckFrame makes it the one shown. Pixels are read from the picture
 * that GI() returns at that moment, so a test has to call CheckFrame before it looks at a new
 * frame.
 */
#include "html/markup/graphics/bitmap_io.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/image_cache.h"
#include "html/markup/support/gif_fixture.h"
#include "platform/runtime/code_page.h"
#include "platform/graphics/graphics.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// Gives an empty array when the format cannot be written, for instance because its Qt plugin is
// not installed. Callers test for that before they decode.
QByteArray Written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// 3 x 2: the top row red, the bottom row blue.
QImage TwoRows(QImage::Format format, int alpha = 255)
{
    QImage image(3, 2, format);
    for (int x = 0; x < 3; ++x) {
        image.setPixel(x, 0, qRgba(255, 0, 0, alpha));
        image.setPixel(x, 1, qRgba(0, 0, 255, alpha));
    }
    return image;
}

// Needs an image that already holds data: GI() is null for a placeholder and is not checked here.
QRgb PixelOf(const THtImage& image, int x, int y)
{
    return image.GI()->Image().pixel(x, y);
}

// The same picture as an 8-bit palette bitmap: two palette entries (blue, red), rows
// stored bottom-up and padded to 4 bytes.
QByteArray PaletteBitmap()
{
    QByteArray bmp;
    // Writes the low byte first, as the bitmap headers need: put(40, 4) appends 40, 0, 0, 0.
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char((value >> (8 * i)) & 0xFF));
    };
    // Two palette entries of 4 bytes each, and two rows of 3 one-byte pixels padded to 4. The file
    // size is then 14 + 40 + 8 + 8 = 70 and the pixels start at byte 62.
    const int paletteSize = 2 * 4, rows = 2 * 4;
    bmp.append("BM");
    put(14 + 40 + paletteSize + rows, 4);
    put(0, 4);
    put(14 + 40 + paletteSize, 4);
    put(40, 4); // info header: size, width, height, planes, bits, compression, image size
    put(3, 4);
    // A positive height tells a reader that the rows are stored bottom-up.
    put(2, 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(rows, 4);
    put(3780, 4);
    put(3780, 4);
    put(2, 4); // colours used
    put(0, 4);
    put(0x000000FF, 4); // index 0: blue (stored blue, green, red, 0)
    put(0x00FF0000, 4); // index 1: red
    // The length is passed because the data starts with a zero byte, where a plain C string would
    // end.
    bmp.append(QByteArray("\x00\x00\x00\x00\x01\x01\x01\x00", 8)); // bottom row, then top row
    return bmp;
}

// The field sits 14 bytes into the info header, which follows the 14-byte file header, hence bytes
// 28 and 29. The array must hold at least 30 bytes. The casts to uchar keep a high byte from
// turning negative.
int BitsPerPixel(const QByteArray& bmp)
{
    return uchar(bmp[28]) | (uchar(bmp[29]) << 8);
}

} // namespace

TEST(HtImage, AnimatedGifFramesDelaysAndStepping)
{
    THtImage image(MakeGif({10, 0, 20}));
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.FrameCount(), 3);
    EXPECT_TRUE(image.Animated());
    EXPECT_EQ(image.FrameDelays(), (std::vector<int32_t>{10, 33, 20})); // 0 becomes 100 / 3
    EXPECT_EQ(image.TotalTime(), 63);
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(PixelOf(image, 1, 1), qRgb(255, 0, 0));

    // Frame 0 shows for 100 ms of 10 ms steps.
    const std::shared_ptr<const TGPImage> first = image.GI();
    // Nine steps reach only 90 ms; the tenth completes the 100 ms of frame 0, and the time sum
    // starts again at 0.
    for (int step = 1; step < 10; ++step)
        EXPECT_FALSE(image.NextFrame(10)) << step;
    EXPECT_TRUE(image.NextFrame(10));
    // The coming frame is already chosen while the old one is still shown, until CheckFrame is
    // called.
    EXPECT_EQ(image.NewFrame(), 1);
    EXPECT_EQ(image.CurrentFrame(), 0);
    EXPECT_EQ(image.TimeSummator(), 0);
    image.CheckFrame();
    EXPECT_EQ(image.CurrentFrame(), 1);
    EXPECT_EQ(PixelOf(image, 0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(first->Image().pixel(0, 0), qRgb(255, 0, 0)); // a painter's snapshot stays valid

    // A long step advances exactly one frame, and the last frame wraps to the first.
    EXPECT_TRUE(image.NextFrame(1000));
    EXPECT_EQ(image.NewFrame(), 2);
    // CheckFrame has not run since the last step, so this one moves on from the pending frame 2
    // and not from frame 1, which is still current.
    EXPECT_TRUE(image.NextFrame(1000));
    EXPECT_EQ(image.NewFrame(), 0);
    image.CheckFrame();
    EXPECT_EQ(PixelOf(image, 0, 0), qRgb(255, 0, 0));

    // The same data as text, one character per byte.
    EXPECT_EQ(THtImage(BytesToLatin1String(MakeGif({10, 0, 20}))).TotalTime(), 63);
}

TEST(HtImage, FramesWithoutDelayDataShareTheSecond)
{
    // Missing delay data differs from a delay of 0: here the total of 100 is divided among the
    // four frames, 25 each.
    THtImage image(MakeGif({std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(image.FrameCount(), 4);
    EXPECT_EQ(image.FrameDelays(), (std::vector<int32_t>{25, 25, 25, 25}));
    EXPECT_EQ(image.TotalTime(), 100);

    // A single frame keeps no delay list, even though the data gives it one, and no amount of time
    // makes it step.
    THtImage still(MakeGif({50}));
    EXPECT_EQ(still.FrameCount(), 1);
    EXPECT_FALSE(still.Animated());
    EXPECT_TRUE(still.FrameDelays().empty());
    EXPECT_FALSE(still.NextFrame(100000));
}

TEST(HtImage, BitmapsAreUprightAtTheirOwnDepth)
{
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        int Bits;
        int Alpha; // expected alpha of the decoded pixels
    };
    // In the last case all alpha bytes are 0, yet the pixels are expected to be opaque: alpha that
    // is zero throughout counts as absent.
    const Case cases[] = {
        {"24-bit", BitmapToBytes(TwoRows(QImage::Format_RGB32)), 24, 255},
        {"palette", PaletteBitmap(), 8, 255},
        {"32-bit with alpha", BitmapToBytes(TwoRows(QImage::Format_ARGB32, 255)), 32, 255},
        {"32-bit, alpha all zero", BitmapToBytes(TwoRows(QImage::Format_ARGB32, 0)), 32, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Makes sure the input really has the depth named in the case, since otherwise the decoder
        // would be tested on something else.
        ASSERT_EQ(BitsPerPixel(c.Bytes), c.Bits);
        // Each case runs through both constructors, bytes and text. The owner frees the image even
        // when an assertion leaves the test early.
        for (const THtImage* image : {new THtImage(c.Bytes), new THtImage(BytesToLatin1String(c.Bytes))}) {
            std::unique_ptr<const THtImage> owner(image);
            ASSERT_TRUE(image->Loaded());
            EXPECT_EQ(image->Width(), 3);
            EXPECT_EQ(image->Height(), 2);
            EXPECT_EQ(image->FrameCount(), 1);
            // Red at the top and blue at the bottom proves the row order; a flipped picture would
            // swap them.
            EXPECT_EQ(PixelOf(*image, 2, 0), qRgba(255, 0, 0, c.Alpha));
            EXPECT_EQ(PixelOf(*image, 0, 1), qRgba(0, 0, 255, c.Alpha));
        }
    }
    // Half-transparent pixels keep their alpha.
    THtImage translucent(BitmapToBytes(TwoRows(QImage::Format_ARGB32, 128)));
    EXPECT_EQ(qAlpha(PixelOf(translucent, 0, 0)), 128);
}

TEST(HtImage, OtherFormatsAndPagePictures)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));

    TGPMetafile page(20, 10);
    {
        // The inner scope ends the graphics object before the page's data is read for the cases
        // below.
        TGPGraphics g(page);
        // Pixel centres lie on whole coordinates, so starting at -0.5 covers pixels 0 to 19 and 0
        // to 9 completely, with no blended edge.
        g.FillRectangle(TGPSolidBrush(0xFF0000FF), {-0.5f, -0.5f, 20, 10});
    }

    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        QSize Size;
        QRgb Centre;
    };
    const Case cases[] = {
        {"png", Written(picture, "png"), {8, 6}, qRgb(0, 200, 0)},
        {"ico", Written(picture, "ico"), {8, 6}, qRgb(0, 200, 0)},
        {"page", page.Data(), {20, 10}, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Bytes.isEmpty());
        THtImage image(c.Bytes);
        EXPECT_EQ(image.GI()->GetLastStatus(), TGPStatus::Ok);
        EXPECT_EQ(QSize(image.Width(), image.Height()), c.Size);
        EXPECT_EQ(PixelOf(image, c.Size.width() / 2, c.Size.height() / 2), c.Centre);
    }

    // JPEG is checked only if it can be written here. It loses detail, so the green value may
    // differ by up to 8 from 200.
    const QByteArray jpeg = Written(picture, "jpeg");
    if (!jpeg.isEmpty()) {
        THtImage image(jpeg);
        EXPECT_EQ(image.Width(), 8);
        EXPECT_NEAR(qGreen(PixelOf(image, 4, 3)), 200, 8);
    }
}

TEST(HtImage, PlaceholdersAndUndecodableData)
{
    // Braces are needed: with parentheses this would declare a function.
    THtImage placeholder{QByteArray()};
    EXPECT_FALSE(placeholder.Loaded());
    EXPECT_EQ(placeholder.GI(), nullptr);
    EXPECT_EQ(placeholder.GetBrush({0, 0}, 0, 0), nullptr);
    placeholder.OnLoaded(QString()); // empty text is ignored
    EXPECT_FALSE(placeholder.Loaded());

    // Filled from another thread while this one keeps asking for the brush.
    const QByteArray gif = MakeGif({10, 20});
    // The thread uses both variables by reference, so it must be joined before either goes out of
    // scope.
    std::thread loader([&] { placeholder.OnLoaded(gif); });
    // GetBrush gives null until the data has been decoded, which is what ends this loop.
    while (!placeholder.GetBrush({0, 0}, 0, 0))
        std::this_thread::yield();
    loader.join();
    EXPECT_EQ(placeholder.FrameCount(), 2);
    // A second delivery is ignored: the width stays 2 from the GIF and does not become 5.
    placeholder.OnLoaded(Written(QImage(5, 5, QImage::Format_RGB32), "png")); // decoded once
    EXPECT_EQ(placeholder.Width(), 2);

    // A first byte "B" that is no bitmap goes on to the other decoders; nothing reads it.
    for (const QByteArray& junk : {QByteArray("Bogus data"), QByteArray("BM\x10\x00"), QByteArray("GIF89a")}) {
        THtImage image(junk);
        // Loaded() tells only that data has arrived. Whether it could be decoded shows in the
        // status, and a failed image has width 0 and no brush.
        EXPECT_TRUE(image.Loaded());
        EXPECT_NE(image.GI()->GetLastStatus(), TGPStatus::Ok);
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.GetBrush({0, 0}, 0, 0), nullptr);
    }
}

TEST(HtImage, BrushIsPlacedAndScaledOnlyWhenAsked)
{
    THtImage image(BitmapToBytes(TwoRows(QImage::Format_RGB32))); // 3 x 2
    TGPTextureBrush* brush = image.GetBrush({5, 7}, 30, 10);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetWrapMode(), WrapModeTile);
    EXPECT_EQ(brush->GetTransform().TransformPoint({0, 0}), (TGPPointF{5, 7}));
    // The scale is 30 / 3 = 10 across and 10 / 2 = 5 down, so the corner (3, 2) lands at (5 + 30,
    // 7 + 10).
    EXPECT_EQ(brush->GetTransform().TransformPoint({3, 2}), (TGPPointF{35, 17}));

    const TGPMatrix placed = brush->GetTransform();
    EXPECT_EQ(image.GetBrush({5, 7}, 30, 10), brush);
    EXPECT_EQ(brush->GetTransform(), placed);

    // The same brush object is moved, and its transform is set anew: had it been added to the old
    // one, the origin would be (1, 8).
    EXPECT_EQ(image.GetBrush({-4, 1}, 30, 10), brush);
    EXPECT_EQ(brush->GetTransform().TransformPoint({0, 0}), (TGPPointF{-4, 1}));
    EXPECT_EQ(brush->GetTransform().TransformPoint({3, 2}), (TGPPointF{26, 11}));

    // A size of 0 keeps the image's own size on that axis; both 0: no scaling.
    image.GetBrush({0, 0}, 0, 8);
    EXPECT_EQ(brush->GetTransform().TransformPoint({3, 2}), (TGPPointF{3, 8}));
    image.GetBrush({1, 1}, 0, 0);
    // The vertical scale of 4 from the call before is gone; only the shift by (1, 1) remains.
    EXPECT_EQ(brush->GetTransform().TransformPoint({3, 2}), (TGPPointF{4, 3}));
}

TEST(HtImages, FindImageIgnoresCase)
{
    THtImages cache;
    auto png = std::make_unique<THtImage>(Written(QImage(2, 2, QImage::Format_RGB32), "png"));
    // The address is taken before ownership passes to the cache, as the unique_ptr is empty after
    // the move.
    THtImage* image = png.get();
    cache.AddObject(QStringLiteral("images/a.png"), std::move(png));
    cache.AddObject(QStringLiteral("b.gif"), std::make_unique<THtImage>());
    EXPECT_EQ(cache.FindImage(QStringLiteral("Images/A.PNG")), image);
    EXPECT_EQ(cache.FindImage(QStringLiteral("images/a.png")), image);
    // An entry that has no data yet is found as well.
    EXPECT_NE(cache.FindImage(QStringLiteral("B.GIF")), nullptr);
    EXPECT_EQ(cache.FindImage(QStringLiteral("images/a.jpg")), nullptr);
}
