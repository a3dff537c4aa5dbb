/*
 * Compresses small sample arrays to JPEG in memory with libjpeg and hands the bytes to IsJpegData
 * and DecodeJpeg, so the tests need no picture files. Decoded pixels are compared within a
 * tolerance because the compression is lossy, while sizes and alpha must match exactly. The
 * failure cases use bytes that are no picture, or damage a well-formed file so that only the
 * changed part accounts for the result.
 */
#include "platform/images/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

// Encodes rows of samples (components per pixel as given) into JPEG file bytes.
QByteArray EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                      const std::vector<unsigned char>& samples)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be set before jpeg_create_compress, which already reports through it.
    // The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so it is set first; the quality follows, or the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(&samples[size_t(info.next_scanline) * size_t(width * components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out because destroying the compressor does not release the buffer,
    // which libjpeg took from malloc.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

void ExpectNear(QRgb actual, int r, int g, int b)
{
    EXPECT_NEAR(qRed(actual), r, 12);
    EXPECT_NEAR(qGreen(actual), g, 12);
    EXPECT_NEAR(qBlue(actual), b, 12);
    EXPECT_EQ(qAlpha(actual), 255);
}

} // namespace

TEST(JpegDecoder, DecodesColourAndGreyPictures)
{
    // 16 x 8: left half red, right half blue.
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {static_cast<unsigned char>(x < 8 ? 255 : 0), 0,
                                   static_cast<unsigned char>(x < 8 ? 0 : 255)});
    const QByteArray colour = EncodeJpeg(16, 8, 3, JCS_RGB, rgb);
    ASSERT_TRUE(IsJpegData(colour));
    const QImage image = DecodeJpeg(colour);
    ASSERT_EQ(image.size(), QSize(16, 8));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Both points lie well away from the edge at x = 8, where compression can mix the colours.
    ExpectNear(image.pixel(2, 3), 255, 0, 0);
    ExpectNear(image.pixel(13, 5), 0, 0, 255);

    // 8 x 8 grey, dark at the top, light at the bottom.
    std::vector<unsigned char> grey;
    for (int y = 0; y < 8; ++y)
        grey.insert(grey.end(), 8, static_cast<unsigned char>(y < 4 ? 40 : 200));
    const QImage greyImage = DecodeJpeg(EncodeJpeg(8, 8, 1, JCS_GRAYSCALE, grey));
    ASSERT_EQ(greyImage.size(), QSize(8, 8));
    ExpectNear(greyImage.pixel(4, 0), 40, 40, 40);
    ExpectNear(greyImage.pixel(4, 7), 200, 200, 200);
}

TEST(JpegDecoder, BadDataGivesANullImage)
{
    EXPECT_FALSE(IsJpegData(QByteArray("GIF89a")));
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
    static const char notAPicture[] = "\xFF\xD8\xFF\xE0 not a picture";
    EXPECT_TRUE(DecodeJpeg(QByteArray(notAPicture, sizeof notAPicture - 1)).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray("PNG and more")).isNull());

    // A header claiming 65000 x 65000 pixels is refused before any pixel is allocated.
    std::vector<unsigned char> one(3, 128);
    QByteArray huge = EncodeJpeg(1, 1, 3, JCS_RGB, one);
    // After the marker come two length bytes and one precision byte, so the height sits at offsets
    // 5 and 6 and the width at 7 and 8, high byte first: 0xFDE8 = 65000.
    const int sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0xFD);
    huge[sof + 6] = char(0xE8);
    huge[sof + 7] = char(0xFD);
    huge[sof + 8] = char(0xE8);
    EXPECT_TRUE(DecodeJpeg(huge).isNull());

    // A truncated picture still decodes as far as it goes.
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 32 * 32 * 3; ++i)
        rgb.push_back(static_cast<unsigned char>(i * 37));
    const QByteArray whole = EncodeJpeg(32, 32, 3, JCS_RGB, rgb);
    EXPECT_EQ(DecodeJpeg(whole.left(whole.size() - 20)).size(), QSize(32, 32));
}
