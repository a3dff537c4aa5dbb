#pragma once

#include "platform/runtime/geometry.h"

#include <QImage>

#include <cstdint>

// Direct pixel operations on 32-bit bitmaps (QImage in Format_ARGB32 or
// Format_ARGB32_Premultiplied; each pixel is one 32-bit ARGB word). Bitmaps of any
// other format are left alone.

// True for the two 32-bit formats with an alpha channel that these helpers work on.
bool IsARGBBitmap(const QImage& Bitmap);

// Fills R with ARGB, its colour channels premultiplied by its alpha (alpha kept). The
// rectangle is clipped to the bitmap.
void FillRectARGB(QImage& Bitmap, const TRect& R, uint32_t ARGB);

// Sets the alpha byte of every pixel to Alpha; the colour bytes are not touched.
void SetBitmapAlpha(QImage& Bitmap, uint8_t Alpha);

// The same for every pixel whose colour (low 24 bits) differs from KeyRGB; pixels of
// the key colour keep their alpha.
void SetBitmapAlphaExcept(QImage& Bitmap, uint8_t Alpha, uint32_t KeyRGB);

// A new premultiplied 32-bit bitmap, transparent, then filled with ARGB when that is not
// 0. A width or height that is not positive gives a null image.
QImage CreateARGBBitmap(int32_t Width, int32_t Height, uint32_t ARGB);

// ARGB with each colour channel scaled by its alpha (rounded to nearest).
uint32_t PremultiplyARGB(uint32_t ARGB);
