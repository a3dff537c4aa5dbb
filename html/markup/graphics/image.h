#pragma once

#include "platform/runtime/geometry.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/image.h"
#include "platform/lists/object_base.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// An image of a document: the decoded picture ready to draw, its frames and frame delays
// when it is animated, and one texture brush for tiling it.
//
// An image made without data is a placeholder that the background loader fills later
// with OnLoaded; an image is decoded once, and a second OnLoaded is ignored. Every member
// may be used from any thread: the loader thread decodes, the animation thread steps the
// frames and the window thread paints, each under the image's own lock. Painting takes
// the current frame with GI(), a snapshot that stays valid while it draws.
class THtImage : public TObjectBase
{
public:
    THtImage();
    explicit THtImage(const QByteArray& Data);
    // Data held one byte per character (the text form of image file bytes).
    explicit THtImage(const QString& s);
    ~THtImage() override;
    THtImage(const THtImage&) = delete;
    THtImage& operator=(const THtImage&) = delete;

    // Decodes the data and marks the image loaded. Undecodable data leaves an image
    // without pixels (GI reports a failure status); the text form ignores empty text.
    void OnLoaded(const QByteArray& Data);
    void OnLoaded(const QString& Data);

    bool Loaded() const { return fLoaded.load(std::memory_order_acquire); }
    // The decoded picture showing the current frame; null until data was handed over.
    std::shared_ptr<const TGPImage> GI() const { return Locked(fGI); }
    int32_t Width() const { return Locked(fWidth); }
    int32_t Height() const { return Locked(fHeight); }
    int32_t FrameCount() const { return Locked(fFrameCount); }
    bool Animated() const { return Locked(fAnimated); }
    // Per frame in hundredths of a second (delays of 0 replaced by 100 / FrameCount);
    // empty for a still image. TotalTime is their sum.
    std::vector<int32_t> FrameDelays() const { return Locked(fFrameDelays); }
    int32_t TotalTime() const { return Locked(fTotalTime); }
    int32_t CurrentFrame() const { return Locked(fCurrentFrame); }
    int32_t NewFrame() const { return Locked(fNewFrame); }
    int32_t TimeSummator() const { return Locked(fTimeSummator); }

    // The image's texture brush, tiling the image with its pixel (0, 0) at P and one tile
    // SizeX x SizeY pixels (a size of 0 keeps the image's own size on that axis). The
    // brush belongs to the image and is re-placed only when P or the size change. Null
    // while nothing is decoded.
    TGPTextureBrush* GetBrush(TPoint P, int32_t SizeX, int32_t SizeY);

    // Adds StepTime milliseconds; once the time reaches the due frame's delay, the next
    // frame becomes due (one frame per call) and the result is true.
    bool NextFrame(int32_t StepTime);
    // Shows the due frame.
    void CheckFrame();

private:
    template <class T>
    T Locked(const T& field) const
    {
        std::lock_guard lock(fLock);
        return field;
    }
    void Decode(const QByteArray& Data, bool BitmapFirst);
    void ScaleBrush(int32_t SizeX, int32_t SizeY);

    mutable std::mutex fLock;
    std::atomic<bool> fLoaded{false};
    std::shared_ptr<TGPImage> fGI;
    std::vector<std::shared_ptr<TGPImage>> fFrames;
    std::vector<int32_t> fFrameDelays;
    std::unique_ptr<TGPTextureBrush> fBrush;
    TPoint LastTransform;
    int32_t LastSizeX = 0;
    int32_t LastSizeY = 0;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fFrameCount = 0;
    int32_t fCurrentFrame = 0;
    int32_t fNewFrame = 0;
    int32_t fTimeSummator = 0;
    int32_t fTotalTime = 0;
    bool fAnimated = false;
};
