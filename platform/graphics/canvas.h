#pragma once

#include <cstdint>
#include <memory>

class QImage;
class QPainter;
class QPaintDevice;

// A drawing target: a bitmap (the back buffer) or a painter that is already active on a
// window, a printer page or a picture. Graphics objects made on a canvas share its
// painter and set the painter's state (transform, clip, modes) before each operation,
// so code that draws on the painter directly must set what it relies on.
class TCanvas
{
public:
    // The image must outlive the canvas; painting on it starts on first use.
    explicit TCanvas(QImage* image);
    explicit TCanvas(QPainter* painter);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPaintDevice* Device() const;
    QImage* Image() const { return fImage; } // null unless the canvas is a bitmap's
    int32_t Width() const;
    int32_t Height() const;
    int32_t PixelsPerInch() const;

    // The painter for drawing directly (a graphics object will set its own state again).
    QPainter* Painter();
    // Ends painting on the image (a later use starts again); nothing for a painter given
    // by the caller.
    void EndPaint();

private:
    friend class TGPGraphics;
    QPainter* ActivePainter();

    QImage* fImage = nullptr;
    QPainter* fPainter = nullptr;
    std::unique_ptr<QPainter> fOwnPainter;
    const void* fStateOwner = nullptr; // who set the painter's state last
};
