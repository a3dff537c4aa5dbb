// The document's URLs and images: resolving image URLs with the per-document cache, and
// the image-data conversions hosts use in their image callbacks.
#include "html/engine/document/document.h"

#include "html/engine/document/image_loader.h"
#include "html/markup/graphics/bitmap_io.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/image_cache.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/code_page.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/images/image_decoder.h"
#include "platform/images/image_list.h"
#include "platform/system/local_files.h"

namespace {

// The bytes of an image file as hosts hand them on: GIF, PNG and JPEG files as they
// are, any other picture drawn into a 32-bit bitmap and given as a bitmap file. Empty
// when the picture cannot be read.
QByteArray ImageFileData(const QString& FileName, const QByteArray& Bytes)
{
    const QString name = FileName.toLower();
    if (name.endsWith(u".gif") || name.endsWith(u".png") || name.endsWith(u".jpg"))
        return Bytes;
    const TImageFrames decoded = DecodeImageFrames(Bytes);
    if (decoded.Frames.empty())
        return {};
    const QImage& picture = decoded.Frames.front();
    QImage bitmap = NewBitmapImage(picture.width(), picture.height());
    TCanvas(&bitmap).AlphaBlend(0, 0, picture, 255);
    return BitmapToBytes(bitmap);
}

// An image-list item on a cleared 32-bit bitmap of the list's size. Transparent lists
// keep their black pixels transparent and make every other pixel opaque; other lists
// make every pixel opaque.
QImage ImageListBitmap(const TCustomImageList& ImageList, int32_t Index, bool DrawAnyIndex)
{
    QImage bitmap = NewBitmapImage(ImageList.Width(), ImageList.Height());
    if (DrawAnyIndex || Index < ImageList.Count())
        TCanvas(&bitmap).AlphaBlend(0, 0, ImageList.Item(Index), 255);
    const bool transparent = ImageList.DrawingStyle == dsTransparent;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.scanLine(y));
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            const uint32_t rgb = row[x] & 0x00FFFFFFu;
            row[x] = transparent && rgb == 0 ? 0 : 0xFF000000u | rgb;
        }
    }
    return bitmap;
}

} // namespace

THtImage* THtDocument::CacheImage(const QString& Url, std::unique_ptr<THtImage> Image)
{
    // A handler that asked for the same URL meanwhile has cached it already; the list
    // then keeps that image.
    const int32_t index = ImageCache->AddObject(Url, std::move(Image));
    return ImageCache->Objects(index);
}

THtImage* THtDocument::KeepImage(std::unique_ptr<THtImage> Image)
{
    fUncachedImages.push_back(std::move(Image));
    return fUncachedImages.back().get();
}

THtImage* THtDocument::GetImage(const QString& Url, TElement* Element)
{
    if (Url.startsWith(u"data:")) {
        const qsizetype comma = Url.indexOf(u',');
        return KeepImage(std::make_unique<THtImage>(Base64ToBytes(comma < 0 ? Url : Url.mid(comma + 1))));
    }
    // The animation thread walks the cache for animated images under the lock.
    std::lock_guard lock(Sc);
    if (!ImageCache)
        ImageCache = std::make_unique<THtImages>();
    if (THtImage* cached = ImageCache->FindImage(Url))
        return cached;
    if (BackgroundImageLoading) {
        THtImage* placeholder = CacheImage(Url, std::make_unique<THtImage>());
        ImageLoader().LoadImage(Url, this, placeholder);
        return placeholder;
    }
    if (OnGetImage) {
        const QByteArray bytes = OnGetImage(this, Url, Element);
        if (!bytes.isEmpty())
            return CacheImage(Url, std::make_unique<THtImage>(bytes));
    } else if (!OnGetUrl) {
        // The host has cleared the URL resolver: the URL names a file of the program.
        QString name = Url;
        if (name.startsWith(u"file://"))
            name = name.mid(7);
        QByteArray bytes;
        try {
            bytes = ImageFileData(name, ReadLocalFile(name));
        } catch (const std::exception&) {
            bytes.clear();
        }
        if (!bytes.isEmpty())
            return KeepImage(std::make_unique<THtImage>(bytes));
    }
    const QString text = GetURL(Url, Element);
    if (text.isEmpty())
        return nullptr;
    return CacheImage(Url, std::make_unique<THtImage>(text));
}

void THtDocument::ResetImageCache()
{
    // The loader must not hand data to an image being freed: its requests go first.
    if (ImageLoaderStarted())
        ImageLoader().Unsubscribe(this);
    std::lock_guard lock(Sc);
    if (ImageCache)
        ImageCache->Clear();
    fUncachedImages.clear();
    ++fImageGeneration;
    NeedRecalc = true; // images are asked for again and may come back in other sizes
}

// Names come from documents, so the file is read with the rule of the program's "/file/"
// URLs: only below the program's folder (relative names count from it), never through
// "..", a path elsewhere or a link leading out, and only a regular file within the read
// limit. A host that also serves the document's own folder reads the file itself
// (ReadLocalFile with both folders) and hands the bytes to ImageFileDatatoBytes.
QByteArray THtDocument::ImageFiletoBytes(const QString& FileName)
{
    if (IsBlankText(FileName))
        return {};
    try {
        return ImageFileData(FileName, ReadLocalFile(FileName));
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray THtDocument::ImageFileDatatoBytes(const QString& FileName, const QByteArray& Bytes)
{
    try {
        return ImageFileData(FileName, Bytes);
    } catch (const std::exception&) {
        return {};
    }
}

QString THtDocument::ImageFiletoString(const QString& FileName)
{
    return BytesToLatin1String(ImageFiletoBytes(FileName));
}

QString THtDocument::ImageListItem(const TCustomImageList& ImageList, int32_t Index)
{
    return BitmapToString(ImageListBitmap(ImageList, Index, true));
}

QByteArray THtDocument::ImageListItemtoBytes(const TCustomImageList& ImageList, int32_t Index)
{
    return BitmapToBytes(ImageListBitmap(ImageList, Index, false));
}
