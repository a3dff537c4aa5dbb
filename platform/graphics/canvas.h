#pragma once

#include "platform/runtime/geometry.h"

#include <cstdint>
#include <memory>

class QImage;
class QPainter;
class QPaintDevice;
class TGPMatrix;
class TGPRegion;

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

    // Copies and blends in device pixels, whatever state graphics objects left on the
    // painter.
    //
    // The pixels of R as a new 32-bit bitmap of R's size; the parts of R outside the
    // device stay transparent. Null when R is empty or the device cannot be read back
    // (only bitmaps can).
    QImage CopyRect(const TRect& R);
    // Composes Source over the device with its pixel (0, 0) at (X, Y): each pixel's own
    // alpha times ConstantAlpha / 255. Frame maps these coordinates onto the device
    // (none: they are device pixels); Clip, in the same coordinates, limits the blend.
    void AlphaBlend(int32_t X, int32_t Y, const QImage& Source, uint8_t ConstantAlpha,
                    const TGPRegion* Clip = nullptr, const TGPMatrix* Frame = nullptr);
    // Replaces every pixel of the device with the colour (ARGB), alpha included.
    void Fill(uint32_t ARGB);

private:
    friend class TGPGraphics;
    friend class TWeakCanvas;
    QPainter* ActivePainter();

    // Shared with the weak references to the canvas; it ends with the canvas.
    std::shared_ptr<TCanvas* const> fSelf = std::make_shared<TCanvas* const>(this);

    QImage* fImage = nullptr;
    QPainter* fPainter = nullptr;
    std::unique_ptr<QPainter> fOwnPainter;
    const void* fStateOwner = nullptr; // who set the painter's state last
};

// A canvas held without owning it, by someone who cannot tell when its owner frees it
// (a document keeps the canvas of its last paint): it reads as null once the canvas is
// gone, so nothing draws on freed memory.
class TWeakCanvas
{
public:
    TWeakCanvas() = default;
    TWeakCanvas(TCanvas* Canvas) { *this = Canvas; }
    TWeakCanvas& operator=(TCanvas* Canvas)
    {
        fSelf = Canvas ? std::weak_ptr<TCanvas* const>(Canvas->fSelf) : std::weak_ptr<TCanvas* const>();
        return *this;
    }

    TCanvas* get() const
    {
        const std::shared_ptr<TCanvas* const> self = fSelf.lock();
        return self ? *self : nullptr;
    }
    operator TCanvas*() const { return get(); }
    TCanvas* operator->() const { return get(); }
    TCanvas& operator*() const { return *get(); }

private:
    std::weak_ptr<TCanvas* const> fSelf;
};
