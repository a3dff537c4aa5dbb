#pragma once

#include "platform/graphics/gp_types.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class QPicture;

// A 32-bit image in premultiplied ARGB at 96 dots per inch, cleared to transparent:
// the pixel format of back buffers and of every bitmap the library makes.
QImage NewBitmapImage(int32_t width, int32_t height);
// A new bitmap of the image with every pixel's alpha (and, premultiplied, its colour)
// times Opacity (0 to 1).
QImage FadedImage(const QImage& image, float opacity);

// A raster image for drawing and for texture brushes. The pixels are a QImage
// (implicitly shared); an image without pixels reports TGPStatus::InvalidParameter.
class TGPImage
{
public:
    TGPImage() = default;
    explicit TGPImage(QImage image) : fImage(std::move(image)) {}
    virtual ~TGPImage() = default;

    TGPStatus GetLastStatus() const { return fImage.isNull() ? TGPStatus::InvalidParameter : TGPStatus::Ok; }
    int32_t GetWidth() const { return fImage.width(); }
    int32_t GetHeight() const { return fImage.height(); }
    const QImage& Image() const { return fImage; }
    // Replaces the pixels, for example with another frame of an animation.
    void SetImage(QImage image) { fImage = std::move(image); }

protected:
    QImage fImage;
};

// A bitmap whose pixels are written directly (32-bit premultiplied ARGB).
class TGPBitmap : public TGPImage
{
public:
    TGPBitmap(int32_t width, int32_t height) : TGPImage(NewBitmapImage(width, height)) {}
    explicit TGPBitmap(QImage image) : TGPImage(std::move(image)) {}

    QImage& Pixels() { return fImage; }
};

// A recorded picture with a frame of (0, 0, width, height) pixels. A graphics object
// made on it records until the graphics object is destroyed; only then can the
// picture be drawn or serialised. Its serialised data ("metafile bytes") load back
// with FromBytes.
class TGPMetafile
{
public:
    TGPMetafile(int32_t width, int32_t height);
    ~TGPMetafile();
    TGPMetafile(const TGPMetafile&) = delete;
    TGPMetafile& operator=(const TGPMetafile&) = delete;

    // Null when the bytes are not picture data.
    static std::unique_ptr<TGPMetafile> FromBytes(const QByteArray& bytes);
    static bool IsMetafileData(const QByteArray& bytes);

    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }
    bool IsRecording() const { return fRecording; }
    // The serialised picture; empty while recording.
    QByteArray Data() const;

    const QPicture& Picture() const { return *fPicture; }

private:
    friend class TGPGraphics;
    void BeginRecording();
    void EndRecording();

    std::unique_ptr<QPicture> fPicture;
    int32_t fWidth;
    int32_t fHeight;
    bool fRecording = false;
};
