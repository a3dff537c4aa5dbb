#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A bitmap as the bytes of a bitmap file: 32 bits per pixel with alpha when the image
// has an alpha channel, 24 bits otherwise.
QByteArray BitmapToBytes(const QImage& Bitmap);
// The same bytes as text, one character per byte.
QString BitmapToString(const QImage& Bitmap);
