#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

// Image file bytes decoded into 32-bit premultiplied ARGB frames.
struct TImageFrames
{
    // One for a still picture, one per time frame of an animation; empty when the data
    // could not be decoded.
    std::vector<QImage> Frames;
    // Per frame, in hundredths of a second, as the data gives them (0 where it gives none).
    std::vector<int32_t> Delays;
};

// A Windows bitmap file, decoded by its own bit depth (palette, 16, 24 or 32 bits) with
// the rows upright. A 32-bit bitmap whose alpha bytes are all zero carries no alpha and
// comes out opaque. A null image when the bytes are not a readable bitmap.
QImage DecodeBitmapFile(const QByteArray& data);

// The picture formats the library reads: PNG, JPEG (through libjpeg), GIF with all of its
// frames, BMP, ICO (its first image), and recorded pages (serialised pictures, played
// into an image of the page's size). Decoding stops adding frames once they hold more
// than a fixed budget of pixel memory.
TImageFrames DecodeImageFrames(const QByteArray& data);
