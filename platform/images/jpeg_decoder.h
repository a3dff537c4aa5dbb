#pragma once

#include <QByteArray>
#include <QImage>

// True when the bytes begin with a JPEG start-of-image marker.
bool IsJpegData(const QByteArray& data);

// Decodes JPEG file bytes with libjpeg into an opaque 32-bit premultiplied ARGB image
// (grey, YCbCr, RGB and CMYK pictures alike). A null image when the data is not a
// readable JPEG or its pixels would exceed the decoder's size limit.
QImage DecodeJpeg(const QByteArray& data);
