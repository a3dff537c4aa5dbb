/*
 * Serialises an image to bitmap-file bytes, or to text holding them. Images with an alpha channel
 * go through a hand-built file with explicit channel masks, and the rest through Qt's BMP writer.
 * Null images give an empty result.
 */
#include "html/markup/graphics/bitmap_io.h"

#include "platform/runtime/code_page.h"

#include <QBuffer>
#include <QtEndian>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 108; // the version-4 header, which carries an alpha mask

// Bottom-up rows of blue, green, red, alpha (not premultiplied).
QByteArray ThirtyTwoBitFile(const QImage& source)
{
    // Conversion also undoes premultiplied alpha, so the stored colours are the plain ones.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const qint64 rowBytes = qint64(image.width()) * 4;
    const qint64 pixelBytes = rowBytes * image.height();
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize;
    // The sizes are 64-bit so that this test sees the true total: 30000 by 30000 pixels need 3.6
    // billion bytes and return an empty array.
    if (offset + pixelBytes > INT32_MAX)
        return QByteArray();
    // Zero filling supplies the header fields that are not written below.
    QByteArray file(int(offset + pixelBytes), '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), p + 2);
    qToLittleEndian<quint32>(quint32(offset), p + 10);
    uchar* info = p + kFileHeaderSize;
    qToLittleEndian<quint32>(kInfoHeaderSize, info);
    qToLittleEndian<qint32>(image.width(), info + 4);
    // A positive height declares bottom-up rows, so the copy loop starts from the last scan line.
    qToLittleEndian<qint32>(image.height(), info + 8);
    qToLittleEndian<quint16>(1, info + 12);  // planes
    qToLittleEndian<quint16>(32, info + 14); // bits per pixel
    qToLittleEndian<quint32>(3, info + 16);  // bit fields
    qToLittleEndian<quint32>(quint32(pixelBytes), info + 20);
    qToLittleEndian<qint32>(image.dotsPerMeterX(), info + 24);
    qToLittleEndian<qint32>(image.dotsPerMeterY(), info + 28);
    qToLittleEndian<quint32>(0x00FF0000, info + 40);
    qToLittleEndian<quint32>(0x0000FF00, info + 44);
    qToLittleEndian<quint32>(0x000000FF, info + 48);
    qToLittleEndian<quint32>(0xFF000000, info + 52);
    qToLittleEndian<quint32>(0x73524742, info + 56); // "sRGB"
    uchar* pixels = p + offset;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(image.height() - 1 - y));
        uchar* out = pixels + y * rowBytes;
        // Little-endian output puts blue first in each pixel, matching the masks, on a host of
        // either byte order.
        for (int x = 0; x < image.width(); ++x)
            qToLittleEndian<quint32>(row[x], out + x * 4);
    }
    return file;
}

} // namespace

QByteArray BitmapToBytes(const QImage& Bitmap)
{
    if (Bitmap.isNull())
        return QByteArray();
    if (Bitmap.hasAlphaChannel())
        return ThirtyTwoBitFile(Bitmap);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Bitmap.save(&buffer, "BMP");
    return bytes;
}

QString BitmapToString(const QImage& Bitmap)
{
    return BytesToLatin1String(BitmapToBytes(Bitmap));
}
