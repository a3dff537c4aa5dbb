#include "platform/graphics/canvas.h"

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
    fPainter = nullptr;
    fStateOwner = nullptr;
}
