/*
 * Makes transparent bitmaps of a single pixel format and keeps recorded drawings that convert to
 * bytes and back. FadedImage paints into a fresh bitmap from NewBitmapImage. A TGPMetafile gets
 * its page size when built, is filled between BeginRecording and EndRecording, and is then
 * serialised by Data; FromBytes reverses this, taking the page size from the stored frame.
 */
#include "platform/graphics/image.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>

namespace {

constexpr int kDotsPerMeterAt96Dpi = 3780; // 96 / 0.0254, rounded
const char kPictureMagic[] = "QPIC";

} // namespace

QImage NewBitmapImage(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    // A new QImage has uninitialised pixels, so they must be cleared before anyone blends onto
    // them.
    image.fill(Qt::transparent);
    return image;
}

QImage FadedImage(const QImage& image, float opacity)
{
    QImage faded = NewBitmapImage(image.width(), image.height());
    if (faded.isNull())
        return faded;
    QPainter p(&faded);
    // Source mode over transparent pixels leaves just the scaled source: alpha 200 at opacity 0.5
    // becomes 100.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setOpacity(opacity);
    p.drawImage(QPoint(0, 0), image);
    return faded;
}

TGPMetafile::TGPMetafile(int32_t width, int32_t height)
    : fPicture(std::make_unique<QPicture>()), fWidth(std::max(width, 0)), fHeight(std::max(height, 0))
{
    fPicture->setBoundingRect(QRect(0, 0, fWidth, fHeight));
}

TGPMetafile::~TGPMetafile() = default;

bool TGPMetafile::IsMetafileData(const QByteArray& bytes)
{
    return bytes.startsWith(kPictureMagic);
}

std::unique_ptr<TGPMetafile> TGPMetafile::FromBytes(const QByteArray& bytes)
{
    if (!IsMetafileData(bytes))
        return nullptr;
    QPicture picture;
    picture.setData(bytes.constData(), uint(bytes.size()));
    if (picture.isNull())
        return nullptr;
    QRect frame = picture.boundingRect();
    // QRect::right() is left + width - 1, so a frame at x 10, 90 wide, ends at 99 and gives a page
    // width of 100.
    auto result = std::make_unique<TGPMetafile>(frame.right() + 1, frame.bottom() + 1);
    *result->fPicture = picture;
    result->fPicture->setBoundingRect(QRect(0, 0, result->fWidth, result->fHeight));
    return result;
}

QByteArray TGPMetafile::Data() const
{
    if (fRecording || fPicture->isNull())
        return QByteArray();
    return QByteArray(fPicture->data(), int(fPicture->size()));
}

void TGPMetafile::BeginRecording()
{
    fRecording = true;
}

void TGPMetafile::EndRecording()
{
    fRecording = false;
    // The picture's frame stays the page, whatever was drawn.
    fPicture->setBoundingRect(QRect(0, 0, fWidth, fHeight));
}
