#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

class QPainter;

// How an image list's items are meant to be shown: with dsTransparent the black parts of
// an item count as transparent, with the other styles an item is opaque.
enum TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };

// A list of equally sized small images (icons of buttons, menus and tree nodes).
class TCustomImageList
{
public:
    TCustomImageList(int32_t AWidth = 16, int32_t AHeight = 16);

    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }
    int32_t Count() const { return int32_t(fImages.size()); }

    // Adds an image, scaled to the list's size when it has another; its index.
    int32_t Add(const QImage& Image);
    // Draws the item at (X, Y); an index outside the list draws nothing.
    void Draw(QPainter& Painter, int32_t X, int32_t Y, int32_t Index) const;
    // The item's pixels; a null image for an index outside the list.
    QImage Item(int32_t Index) const;

    TDrawingStyle DrawingStyle = dsNormal;

private:
    int32_t fWidth;
    int32_t fHeight;
    std::vector<QImage> fImages;
};
