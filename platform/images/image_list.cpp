/*
 * Stores images at one common size and hands out their positions as indexes, which stay valid
 * because items are only appended.
 */
#include "platform/images/image_list.h"

#include <QPainter>
#include <algorithm>

// Sizes below 1 become 1, so scaling has a non-empty target.
TCustomImageList::TCustomImageList(int32_t AWidth, int32_t AHeight)
    : fWidth(std::max(AWidth, 1)), fHeight(std::max(AHeight, 1))
{
}

int32_t TCustomImageList::Add(const QImage& Image)
{
    // Converting before scaling keeps the colour of transparent pixels from bleeding into smoothed
    // edges.
    QImage item = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (item.width() != fWidth || item.height() != fHeight)
        item = item.scaled(fWidth, fHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fImages.push_back(std::move(item));
    return Count() - 1;
}

QImage TCustomImageList::Item(int32_t Index) const
{
    return Index < 0 || Index >= Count() ? QImage() : fImages[size_t(Index)];
}

void TCustomImageList::Draw(QPainter& Painter, int32_t X, int32_t Y, int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return;
    Painter.drawImage(QPoint(X, Y), fImages[size_t(Index)]);
}
