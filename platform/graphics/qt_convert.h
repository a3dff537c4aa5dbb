#pragma once

// Conversions between the graphics layer's values and Qt's painting types. Used only
// inside platform/: the rest of the library draws through the graphics layer.

#include "platform/graphics/brush.h"
#include "platform/graphics/gp_types.h"
#include "platform/graphics/matrix.h"
#include "platform/graphics/pen.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

inline QColor QtColor(TGPColor argb)
{
    return QColor::fromRgba(argb);
}

inline QRectF QtRect(const TGPRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

inline TGPRectF FromQtRect(const QRectF& r)
{
    return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

inline QTransform QtTransform(const TGPMatrix& m)
{
    return QTransform(m.M[0], m.M[1], m.M[2], m.M[3], m.M[4], m.M[5]);
}

inline TGPMatrix FromQtTransform(const QTransform& t)
{
    TGPMatrix m;
    m.M[0] = t.m11();
    m.M[1] = t.m12();
    m.M[2] = t.m21();
    m.M[3] = t.m22();
    m.M[4] = t.dx();
    m.M[5] = t.dy();
    return m;
}

// The area that stands for "everything" (the infinite region and an absent clip).
QRectF InfiniteRect();

QPen QtPen(const TGPPen& pen);
// The brush in world coordinates; the caller adds the pattern correction of the device.
QBrush QtBrush(const TGPBrush& brush);

// a op b over the areas the two paths fill.
QPainterPath CombinePaths(const QPainterPath& a, const QPainterPath& b, TCombineMode mode);

// The point of the ellipse in rect at the given angle (degrees clockwise).
QPointF ArcPoint(const QRectF& rect, double angle);

// Adds an arc given in degrees clockwise (y down), measured to the point on the
// ellipse, as Qt's counter-clockwise parametric arc. With connect the arc starts with
// a line from the current point; otherwise it starts a new subpath.
void AddClockwiseArc(QPainterPath& path, const QRectF& rect, double startAngle, double sweepAngle,
                     bool connect);
