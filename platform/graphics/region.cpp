/*
 * Keeps an area as a QPainterPath plus a flag for the infinite plane; while the flag is set, fPath
 * is empty and must not be read as the area. Combine settles the infinite cases it can by logic
 * alone and passes the others to CombinePaths, using the path that QtPath supplies.
 */
#include "platform/graphics/region.h"

#include "platform/graphics/path.h"
#include "platform/graphics/qt_convert.h"

#include <QPainterPath>

TGPRegion::TGPRegion() : fPath(std::make_unique<QPainterPath>())
{
}

TGPRegion::TGPRegion(const TGPRectF& rect) : fPath(std::make_unique<QPainterPath>()), fInfinite(false)
{
    // An empty rectangle gives an empty region, not an infinite one.
    if (!rect.IsEmptyArea())
        fPath->addRect(QtRect(rect));
}

TGPRegion::TGPRegion(const TGPGraphicsPath& path)
    : fPath(std::make_unique<QPainterPath>(path.QtPath())), fInfinite(false)
{
}

TGPRegion::TGPRegion(const TGPRegion& other)
    : fPath(std::make_unique<QPainterPath>(*other.fPath)), fInfinite(other.fInfinite)
{
}

TGPRegion& TGPRegion::operator=(const TGPRegion& other)
{
    *fPath = *other.fPath;
    fInfinite = other.fInfinite;
    return *this;
}

TGPRegion::~TGPRegion() = default;

TGPRegion TGPRegion::FromQtPath(const QPainterPath& path)
{
    TGPRegion region;
    *region.fPath = path;
    // The default constructor made the region infinite, which would hide the path.
    region.fInfinite = false;
    return region;
}

void TGPRegion::MakeInfinite()
{
    *fPath = QPainterPath();
    fInfinite = true;
}

void TGPRegion::MakeEmpty()
{
    *fPath = QPainterPath();
    fInfinite = false;
}

QPainterPath TGPRegion::QtPath() const
{
    if (!fInfinite)
        return *fPath;
    QPainterPath all;
    all.addRect(InfiniteRect());
    return all;
}

void TGPRegion::Combine(const TGPRegion& other, TCombineMode mode)
{
    if (mode == CombineModeReplace) {
        *this = other;
        return;
    }
    if (mode == CombineModeIntersect && fInfinite) {
        *this = other;
        return;
    }
    if (mode == CombineModeIntersect && other.fInfinite)
        return;
    if (mode == CombineModeUnion && (fInfinite || other.fInfinite)) {
        MakeInfinite();
        return;
    }
    *fPath = CombinePaths(QtPath(), other.QtPath(), mode);
    // Even infinite minus a small rectangle ends up finite here: the huge rectangle with a hole in
    // it.
    fInfinite = false;
}

void TGPRegion::Translate(float dx, float dy)
{
    if (!fInfinite)
        fPath->translate(dx, dy);
}

bool TGPRegion::IsEmpty() const
{
    // Judged by bounds, so a path with no width or no height counts as empty.
    return !fInfinite && fPath->boundingRect().isEmpty();
}

TGPRectF TGPRegion::GetBounds() const
{
    return FromQtRect(fInfinite ? InfiniteRect() : fPath->boundingRect());
}

bool TGPRegion::IsVisible(float x, float y) const
{
    return fInfinite || fPath->contains(QPointF(x, y));
}
