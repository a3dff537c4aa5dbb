/*
 * Turns image file bytes into drawable frames, steps an animation and supplies a tiling brush.
 * Decode fills the object once; after that NextFrame only marks which frame is due, and CheckFrame
 * makes it the picture that GI returns. The methods that take fLock read fields directly, because
 * the locking getters would deadlock on the non-recursive mutex.
 */
#include "html/markup/graphics/image.h"

#include "platform/runtime/code_page.h"
#include "platform/images/image_decoder.h"

#include <numeric>

THtImage::THtImage() = default;

THtImage::THtImage(const QByteArray& Data)
{
    if (!Data.isEmpty())
        OnLoaded(Data);
}

THtImage::THtImage(const QString& s)
{
    if (!s.isEmpty())
        OnLoaded(s);
}

THtImage::~THtImage() = default;

void THtImage::OnLoaded(const QByteArray& Data)
{
    // Bitmap files start with "BM"; one "B" is enough to try the bitmap decoder first.
    Decode(Data, Data.startsWith('B'));
}

void THtImage::OnLoaded(const QString& Data)
{
    if (Data.isEmpty())
        return;
    Decode(Latin1StringToBytes(Data), Data.startsWith(QLatin1String("BM")));
}

void THtImage::Decode(const QByteArray& Data, bool BitmapFirst)
{
    // A cheap early exit only; two threads can both pass it and decode, which is why fLoaded is
    // tested again under the lock.
    if (Loaded())
        return;
    // Decoding runs outside the lock; only the results are published under it.
    TImageFrames decoded;
    if (BitmapFirst) {
        QImage bitmap = DecodeBitmapFile(Data);
        if (!bitmap.isNull())
            decoded.Frames.push_back(bitmap);
    }
    if (decoded.Frames.empty())
        decoded = DecodeImageFrames(Data);

    std::vector<std::shared_ptr<TGPImage>> frames;
    for (QImage& frame : decoded.Frames)
        frames.push_back(std::make_shared<TGPImage>(std::move(frame)));
    const auto count = static_cast<int32_t>(frames.size());
    std::vector<int32_t> delays;
    if (count > 1) {
        delays = decoded.Delays;
        // Four frames give 100 / 4 = 25 hundredths for a delay of 0. NextFrame indexes this list
        // by frame, so it relies on one delay per frame.
        for (int32_t& delay : delays)
            if (delay == 0)
                delay = 100 / count;
    }

    std::lock_guard lock(fLock);
    if (fLoaded.load(std::memory_order_relaxed))
        return; // filled meanwhile by another thread
    fFrames = std::move(frames);
    fGI = fFrames.empty() ? std::make_shared<TGPImage>() : fFrames.front();
    fWidth = fGI->GetWidth();
    fHeight = fGI->GetHeight();
    fFrameCount = std::max(count, 1);
    fAnimated = count > 1;
    fFrameDelays = std::move(delays);
    fTotalTime = std::accumulate(fFrameDelays.begin(), fFrameDelays.end(), 0);
    // Stored last with release order, so a thread that sees Loaded() true also sees the fields set
    // above.
    fLoaded.store(true, std::memory_order_release);
}

void THtImage::ScaleBrush(int32_t SizeX, int32_t SizeY)
{
    // The caller must hold fLock and have created fBrush. An image 200 pixels wide with SizeX 50
    // gets a scale of 0.25.
    if (SizeX == 0 && SizeY == 0)
        return;
    // A size of 0 on one axis keeps the image's own size there (a zero scale would make
    // the brush transform singular).
    const float sx = SizeX != 0 ? float(SizeX) / float(fWidth) : 1.0f;
    const float sy = SizeY != 0 ? float(SizeY) / float(fHeight) : 1.0f;
    fBrush->ScaleTransform(sx, sy);
}

TGPTextureBrush* THtImage::GetBrush(TPoint P, int32_t SizeX, int32_t SizeY)
{
    std::lock_guard lock(fLock);
    if (!fGI || !Loaded())
        return nullptr;
    if (!fBrush) {
        auto brush = std::make_unique<TGPTextureBrush>(*fGI, WrapModeTile);
        // A failed brush is not kept, so the next call tries again.
        if (brush->GetLastStatus() != TGPStatus::Ok)
            return nullptr;
        fBrush = std::move(brush);
        ScaleBrush(SizeX, SizeY);
    }
    if (P == LastTransform && SizeX == LastSizeX && SizeY == LastSizeY)
        return fBrush.get();
    // Starts from a clean transform, otherwise the new offset and scale would add to the old ones.
    // The same brush object is altered, so an earlier caller's pointer sees the new placement.
    fBrush->ResetTransform();
    fBrush->TranslateTransform(float(P.X), float(P.Y));
    ScaleBrush(SizeX, SizeY);
    LastTransform = P;
    LastSizeX = SizeX;
    LastSizeY = SizeY;
    return fBrush.get();
}

bool THtImage::NextFrame(int32_t StepTime)
{
    std::lock_guard lock(fLock);
    if (!fAnimated)
        return false;
    fTimeSummator += StepTime;
    // Delays are hundredths of a second, hence the factor 10. With a delay of 10 and steps of 40
    // ms the sums 40 and 80 wait and 120 advances; the surplus 20 ms is dropped.
    if (int64_t(fTimeSummator) < 10 * int64_t(fFrameDelays[size_t(fNewFrame)]))
        return false;
    fTimeSummator = 0;
    fNewFrame = (fNewFrame + 1) % fFrameCount;
    return true;
}

void THtImage::CheckFrame()
{
    std::lock_guard lock(fLock);
    if (fNewFrame == fCurrentFrame || size_t(fNewFrame) >= fFrames.size())
        return;
    // A painter holding the previous frame from GI() keeps it alive through its own shared_ptr.
    fGI = fFrames[size_t(fNewFrame)];
    fCurrentFrame = fNewFrame;
}
