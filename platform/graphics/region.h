#pragma once

#include "platform/graphics/gp_types.h"

#include <memory>

class QPainterPath;
class TGPGraphicsPath;

// An area of the plane: infinite (the default), empty, or the combination of
// rectangles and path areas.
class TGPRegion
{
public:
    TGPRegion();
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath& path);
    TGPRegion(const TGPRegion& other);
    TGPRegion& operator=(const TGPRegion& other);
    ~TGPRegion();

    void MakeInfinite();
    void MakeEmpty();
    void Intersect(const TGPRectF& rect) { Combine(TGPRegion(rect), CombineModeIntersect); }
    void Intersect(const TGPGraphicsPath& path) { Combine(TGPRegion(path), CombineModeIntersect); }
    void Intersect(const TGPRegion& region) { Combine(region, CombineModeIntersect); }
    void Union(const TGPRectF& rect) { Combine(TGPRegion(rect), CombineModeUnion); }
    void Union(const TGPGraphicsPath& path) { Combine(TGPRegion(path), CombineModeUnion); }
    void Union(const TGPRegion& region) { Combine(region, CombineModeUnion); }
    void Exclude(const TGPRectF& rect) { Combine(TGPRegion(rect), CombineModeExclude); }
    void Exclude(const TGPGraphicsPath& path) { Combine(TGPRegion(path), CombineModeExclude); }
    void Exclude(const TGPRegion& region) { Combine(region, CombineModeExclude); }
    void Combine(const TGPRegion& other, TCombineMode mode);
    void Translate(float dx, float dy);

    bool IsInfinite() const { return fInfinite; }
    bool IsEmpty() const;
    TGPRectF GetBounds() const; // the huge rectangle of the infinite region when infinite
    bool IsVisible(float x, float y) const;

    // The area as a path; the huge rectangle for the infinite region.
    QPainterPath QtPath() const;
    // A region over an area given as a path (for the graphics layer's clip).
    static TGPRegion FromQtPath(const QPainterPath& path);

private:
    std::unique_ptr<QPainterPath> fPath;
    bool fInfinite = true;
};
