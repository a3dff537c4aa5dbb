/*
 * Turns file bytes into premultiplied 32-bit frames by picking a decoder from the content:
 * recorded pages and JPEG data are recognised first, and Qt's format detection sorts the rest.
 * Bitmaps take their own path to settle whether their alpha means anything, and the other formats
 * share one reading loop. Whatever the path, failure leaves the frame list empty, and the delays
 * end up as long as the frames.
 */
#include "platform/images/image_decoder.h"

#include "platform/images/gif_frame_delays.h"
#include "platform/graphics/image.h"
#include "platform/images/jpeg_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPicture>

#include <algorithm>

namespace {

// Pixel memory one decoded picture may take, all frames together.
constexpr qint64 kMaxFrameBytes = 256 * 1024 * 1024;

QImage ToPremultiplied(const QImage& image)
{
    // The resolution is overwritten after the conversion, so these frames carry one density
    // whatever their file stated.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDotsPerMeterX(3780);
    result.setDotsPerMeterY(3780);
    return result;
}

// Reads each row as 32-bit QRgb values, so the caller must convert the image to such a format
// first.
bool AllAlphaZero(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                return false;
    }
    return true;
}

QImage PlayPicture(const QByteArray& data)
{
    const std::unique_ptr<TGPMetafile> page = TGPMetafile::FromBytes(data);
    if (!page)
        return QImage();
    QImage image = NewBitmapImage(page->GetWidth(), page->GetHeight());
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.drawPicture(0, 0, page->Picture());
    return image;
}

} // namespace

QImage DecodeBitmapFile(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.hasAlphaChannel()) {
        // The test needs straight alpha: premultiplying by an alpha of zero would wipe out the
        // colours that the switch to RGB32 keeps.
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (AllAlphaZero(image))
            image = image.convertToFormat(QImage::Format_RGB32);
    }
    return ToPremultiplied(image);
}

TImageFrames DecodeImageFrames(const QByteArray& data)
{
    TImageFrames result;
    if (TGPMetafile::IsMetafileData(data)) {
        QImage page = PlayPicture(data);
        if (!page.isNull())
            result.Frames.push_back(page);
    } else if (IsJpegData(data)) {
        QImage picture = DecodeJpeg(data);
        if (!picture.isNull())
            result.Frames.push_back(picture);
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader::imageFormat(&buffer);
        if (format == "bmp") {
            QImage bitmap = DecodeBitmapFile(data);
            if (!bitmap.isNull())
                result.Frames.push_back(bitmap);
        } else if (format == "png" || format == "gif" || format == "ico") {
            // The reader has to start at the first byte, wherever format detection left the
            // buffer.
            buffer.seek(0);
            QImageReader reader(&buffer, format);
            // Only an animation's frames are frames in time; an icon's images are sizes.
            const bool animation = reader.supportsAnimation();
            qint64 bytes = 0;
            // The budget is tested before a read, so the frame that crosses it is kept: with
            // frames of 100 MiB, three are stored and the loop ends at 300.
            while (bytes <= kMaxFrameBytes) {
                QImage frame = reader.read();
                if (frame.isNull())
                    break;
                bytes += frame.sizeInBytes();
                result.Frames.push_back(ToPremultiplied(frame));
                if (!animation)
                    break;
            }
            if (format == "gif")
                result.Delays = GifFrameDelays(data);
        }
    }
    // Delays come from a separate scan that may find more or fewer images than Qt decoded; extras
    // are cut and gaps become 0.
    result.Delays.resize(result.Frames.size(), 0);
    return result;
}
