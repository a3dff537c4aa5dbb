#pragma once

#include "color_test_util.h"
#include "document_test_util.h"
#include "style_test_util.h"

#include "html/markup/css/colors.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

// A document whose boxes are placed by hand (no layout), painted onto a white picture of
// W x H pixels through the document's paint routine.
struct TPaintBench
{
    explicit TPaintBench(int32_t w = 100, int32_t h = 100) : W(w), H(h)
    {
        doc.NeedRecalc = false;
        doc.Container = &doc;
        doc.OuterRect = doc.BorderRect = doc.InnerRect = Rect(0, 0, w, h);
        doc.InnerWidth = w;
        doc.InnerHeight = h;
        doc.Style()->SetDisplay(dsBlock);
    }

    // A block child of Parent whose border box (without margins) is Border in the parent's
    // content frame; the declarations apply to its style.
    TElement* Box(TElement& Parent, const TRect& Border, QStringView css = {}, const char* tag = "div")
    {
        TElement* e = AddTagged(Parent, tag);
        e->Style()->SetDisplay(dsBlock);
        Apply(*e->Style(), css);
        e->OuterRect = Border;
        e->CalcRects();
        return e;
    }
    TElement* Box(const TRect& Border, QStringView css = {}) { return Box(doc, Border, css); }

    // Files the element's z-index into the document's passes, as the cascade does.
    void Z(TElement* e, int32_t z)
    {
        e->Style()->ZIndex = z;
        doc.fZList.Add(z);
    }

    QImage Paint()
    {
        QImage image = WhiteImage(W, H);
        DrawOn(doc, image, Rect(0, 0, W, H));
        return image;
    }

    THtDocument doc;
    int32_t W, H;
};

// How many pixels of the area (the whole picture by default) have the colour.
inline int32_t CountColor(const QImage& image, uint32_t color, TRect area = {})
{
    if (area.IsEmpty())
        area = Rect(0, 0, image.width(), image.height());
    int32_t n = 0;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
        for (int32_t x = area.Left; x < area.Right; ++x)
            n += image.pixel(x, y) == color;
    return n;
}

// Whether every pixel of the area has the colour.
inline bool AllColor(const QImage& image, uint32_t color, const TRect& area)
{
    return CountColor(image, color, area) == area.Width() * area.Height();
}

inline QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Red and green, the right of the image: a tile whose placement shows.
inline QByteArray HalvesPng(int32_t w, int32_t h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(Red));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = w / 2; x < w; ++x)
            image.setPixel(x, y, Lime);
    return PngOf(image);
}

// The pixel's colour channels, for checks of blended colours.
inline int32_t RedOf(uint32_t c)
{
    return int32_t((c >> 16) & 0xFF);
}
inline int32_t GreenOf(uint32_t c)
{
    return int32_t((c >> 8) & 0xFF);
}
inline int32_t BlueOf(uint32_t c)
{
    return int32_t(c & 0xFF);
}
