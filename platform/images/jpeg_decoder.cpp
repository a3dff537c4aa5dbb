#include "platform/images/jpeg_decoder.h"

#include "platform/graphics/image.h"

#include <QtGlobal>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// The decoder refuses pictures whose pixels would take more than this (the limit Qt's
// own image readers apply), so a forged header cannot ask for gigabytes.
constexpr qint64 kMaxPixelBytes = 256 * 1024 * 1024;

struct TJpegErrorManager
{
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrorManager*>(info->err)->Jump, 1);
}

void OnJpegMessage(j_common_ptr)
{
    // Warnings (such as a truncated file, which decodes as far as it goes) stay silent.
}

// Adobe's CMYK pictures store inverted inks, others plain ones.
QRgb CmykToRgb(const JSAMPLE* p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

} // namespace

bool IsJpegData(const QByteArray& data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

namespace {

// Reads the header and the rows into image (allocated here); false when the picture is
// too large. libjpeg errors leave this function by a jump back to DecodeJpeg.
bool ReadPicture(jpeg_decompress_struct& info, const QByteArray& data, QImage& image,
                 std::vector<JSAMPLE>& cmykRow)
{
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // the memory order of a 32-bit QRgb
#else
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    if (qint64(info.image_width) * info.image_height * 4 > kMaxPixelBytes)
        return false;
    jpeg_start_decompress(&info);

    image = NewBitmapImage(int32_t(info.output_width), int32_t(info.output_height));
    if (image.isNull())
        return false;
    if (cmyk)
        cmykRow.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(int(info.output_scanline)));
        JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                row[x] = CmykToRgb(&cmykRow[size_t(x) * 4], info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return QImage();

    // Everything the error path touches exists before setjmp, and only ReadPicture
    // changes it; libjpeg errors jump back here instead of ending the process.
    jpeg_decompress_struct info{};
    TJpegErrorManager errors{};
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = OnJpegError;
    errors.Manager.output_message = OnJpegMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    const bool read = ReadPicture(info, data, image, cmykRow);
    jpeg_destroy_decompress(&info);
    return read ? image : QImage();
}
