/*
 * Fills and alpha edits work directly on the 32-bit words of a QImage, row by row. Each writer
 * first checks the format through IsARGBBitmap and leaves other images untouched, which also
 * covers a null image. FillRectARGB takes a plain ARGB value and premultiplies it, while the alpha
 * setters replace the top byte alone.
 */
#include "html/markup/graphics/bitmap_effects.h"

#include "platform/graphics/image.h"
#include "platform/runtime/rounding.h"

#include <algorithm>

namespace {

template <class F>
void ForEachPixel(QImage& Bitmap, F f)
{
    if (!IsARGBBitmap(Bitmap))
        return;
    for (int y = 0; y < Bitmap.height(); ++y) {
        // scanLine detaches shared pixel data, so other QImage copies keep their pixels.
        auto* row = reinterpret_cast<uint32_t*>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x)
            row[x] = f(row[x]);
    }
}

} // namespace

bool IsARGBBitmap(const QImage& Bitmap)
{
    return Bitmap.format() == QImage::Format_ARGB32 ||
           Bitmap.format() == QImage::Format_ARGB32_Premultiplied;
}

uint32_t PremultiplyARGB(uint32_t ARGB)
{
    // 0x80FF0000 becomes 0x80800000: the red 255 times 128 over 255 is 128.
    const int32_t a = static_cast<int32_t>(ARGB >> 24);
    auto channel = [a, ARGB](int shift) {
        return static_cast<uint32_t>(MulDiv(static_cast<int32_t>((ARGB >> shift) & 0xFF), a, 255))
               << shift;
    };
    return (ARGB & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

void FillRectARGB(QImage& Bitmap, const TRect& R, uint32_t ARGB)
{
    if (!IsARGBBitmap(Bitmap))
        return;
    const uint32_t value = PremultiplyARGB(ARGB);
    const int32_t left = std::max(R.Left, 0);
    const int32_t right = std::min(R.Right, static_cast<int32_t>(Bitmap.width()));
    const int32_t top = std::max(R.Top, 0);
    const int32_t bottom = std::min(R.Bottom, static_cast<int32_t>(Bitmap.height()));
    for (int32_t y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Bitmap.scanLine(y));
        // Clipping can leave right below left; starting at the smaller one then gives an empty
        // range rather than a reversed one.
        std::fill(row + std::min(left, right), row + right, value);
    }
}

void SetBitmapAlpha(QImage& Bitmap, uint8_t Alpha)
{
    const uint32_t a = static_cast<uint32_t>(Alpha) << 24;
    ForEachPixel(Bitmap, [a](uint32_t p) { return (p & 0xFFFFFFu) | a; });
}

void SetBitmapAlphaExcept(QImage& Bitmap, uint8_t Alpha, uint32_t KeyRGB)
{
    const uint32_t a = static_cast<uint32_t>(Alpha) << 24;
    // The key's top byte is dropped, so its alpha plays no part in the match.
    const uint32_t key = KeyRGB & 0xFFFFFFu;
    ForEachPixel(Bitmap, [a, key](uint32_t p) { return (p & 0xFFFFFFu) == key ? p : (p & 0xFFFFFFu) | a; });
}

QImage CreateARGBBitmap(int32_t Width, int32_t Height, uint32_t ARGB)
{
    QImage bitmap = NewBitmapImage(Width, Height);
    if (ARGB != 0)
        FillRectARGB(bitmap, Bounds(0, 0, Width, Height), ARGB);
    return bitmap;
}
