/*
 * One drawing target over either an image or a painter the caller already runs. For an image the
 * painter is made on first request and ended by EndPaint; a caller's painter is used while it is
 * active and is not ended here. fStateOwner tells whose state the painter carries, so handing the
 * painter out through Painter() clears it. AlphaBlend and Fill set the state they rely on between
 * save and restore.
 */
#include "platform/graphics/canvas.h"

#include "platform/graphics/image.h"
#include "platform/graphics/qt_convert.h"
#include "platform/graphics/region.h"

#include <QImage>
#include <QPainter>

TCanvas::TCanvas(QImage* image) : fImage(image)
{
}

TCanvas::TCanvas(QPainter* painter) : fPainter(painter)
{
}

TCanvas::~TCanvas()
{
    EndPaint();
}

QPaintDevice* TCanvas::Device() const
{
    if (fImage)
        return fImage;
    return fPainter ? fPainter->device() : nullptr;
}

int32_t TCanvas::Width() const
{
    QPaintDevice* device = Device();
    return device ? device->width() : 0;
}

int32_t TCanvas::Height() const
{
    QPaintDevice* device = Device();
    return device ? device->height() : 0;
}

int32_t TCanvas::PixelsPerInch() const
{
    QPaintDevice* device = Device();
    return device ? device->logicalDpiY() : 96;
}

QPainter* TCanvas::ActivePainter()
{
    if (fImage && !fOwnPainter) {
        if (fImage->isNull())
            return nullptr;
        fOwnPainter = std::make_unique<QPainter>(fImage);
        fPainter = fOwnPainter.get();
        // A new painter starts with Qt's default state, so nobody's earlier settings hold on it.
        fStateOwner = nullptr;
    }
    return fPainter && fPainter->isActive() ? fPainter : nullptr;
}

QPainter* TCanvas::Painter()
{
    fStateOwner = nullptr;
    return ActivePainter();
}

void TCanvas::EndPaint()
{
    if (!fOwnPainter)
        return;
    fOwnPainter->end();
    fOwnPainter.reset();
    // This pointed at the painter just freed. The next request on an image makes a new one.
    fPainter = nullptr;
    fStateOwner = nullptr;
}

QImage TCanvas::CopyRect(const TRect& R)
{
    if (R.IsEmpty())
        return QImage();
    const QImage* source = fImage;
    // The device type check is what makes the cast below valid; a window or printer yields a null
    // image instead.
    if (!source && fPainter && fPainter->device() && fPainter->device()->devType() == QInternal::Image)
        source = static_cast<const QImage*>(fPainter->device());
    if (!source || source->isNull())
        return QImage();
    QImage result = NewBitmapImage(R.Width(), R.Height());
    TRect part;
    if (!IntersectRect(part, R, Rect(0, 0, source->width(), source->height())))
        return result;
    // The raster painter writes straight into the image, so what is drawn so far is there.
    QPainter p(&result);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The target offset keeps the copied part in its place within R: for R from (-10, -5) to (30,
    // 25), the part starts at (0, 0) and lands at (10, 5) of the 40 by 30 result.
    p.drawImage(QPoint(part.Left - R.Left, part.Top - R.Top), *source,
                QRect(part.Left, part.Top, part.Width(), part.Height()));
    return result;
}

void TCanvas::AlphaBlend(int32_t X, int32_t Y, const QImage& Source, uint8_t ConstantAlpha,
                         const TGPRegion* Clip, const TGPMatrix* Frame)
{
    if (Source.isNull() || ConstantAlpha == 0)
        return;
    QPainter* p = Painter();
    if (!p)
        return;
    p->save();
    // Set before the clip, because Qt reads a clip path in the coordinates current at that call.
    // It replaces the old transform instead of adding to it.
    p->setWorldTransform(Frame ? QtTransform(*Frame) : QTransform());
    if (Clip && !Clip->IsInfinite())
        p->setClipPath(Clip->QtPath());
    else
        p->setClipping(false);
    // Smoothing matters just where Frame changes the coordinates; an unframed blend maps pixel to
    // pixel.
    p->setRenderHint(QPainter::SmoothPixmapTransform, Frame && !Frame->IsIdentity());
    p->setOpacity(ConstantAlpha / 255.0);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QPoint(X, Y), Source);
    p->restore();
}

void TCanvas::Fill(uint32_t ARGB)
{
    QPainter* p = Painter();
    if (!p)
        return;
    p->save();
    p->resetTransform();
    p->setClipping(false);
    p->setOpacity(1);
    // Source mode writes the colour as it is, so a fill with alpha 0 clears the pixels, where
    // blending would leave them unchanged.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(0, 0, Width(), Height()), QColor::fromRgba(ARGB));
    p->restore();
}
