#include "platform/graphics/qt_convert.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <numbers>

QRectF InfiniteRect()
{
    return QRectF(-4194304.0, -4194304.0, 8388608.0, 8388608.0);
}

QPen QtPen(const TGPPen& pen)
{
    QPen q(QtColor(pen.GetColor()), std::max(pen.GetWidth(), 0.0f));
    switch (pen.GetStartCap()) {
    case LineCapSquare: q.setCapStyle(Qt::SquareCap); break;
    case LineCapRound: q.setCapStyle(Qt::RoundCap); break;
    default: q.setCapStyle(Qt::FlatCap); break;
    }
    switch (pen.GetLineJoin()) {
    case LineJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: q.setJoinStyle(Qt::RoundJoin); break;
    default: q.setJoinStyle(Qt::MiterJoin); break;
    }
    // A miter may reach five widths from the join: ten widths from side to side.
    q.setMiterLimit(5);
    // Dash patterns count in pen widths: dashes three long, dots and gaps one.
    switch (pen.GetDashStyle()) {
    case DashStyleDash: q.setDashPattern({3, 1}); break;
    case DashStyleDot: q.setDashPattern({1, 1}); break;
    case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
    }
    return q;
}

QBrush QtBrush(const TGPBrush& brush)
{
    switch (brush.GetType()) {
    case BrushTypeSolidColor:
        return QBrush(QtColor(static_cast<const TGPSolidBrush&>(brush).GetColor()));
    case BrushTypeTextureFill: {
        const auto& texture = static_cast<const TGPTextureBrush&>(brush);
        QBrush q(texture.Texture());
        q.setTransform(QtTransform(texture.GetTransform()));
        return q;
    }
    case BrushTypeLinearGradient: {
        const auto& linear = static_cast<const TGPLinearGradientBrush&>(brush);
        QLinearGradient g(QPointF(linear.StartPoint().X, linear.StartPoint().Y),
                          QPointF(linear.EndPoint().X, linear.EndPoint().Y));
        for (const auto& stop : linear.Stops())
            g.setColorAt(stop.Position, QtColor(stop.Color));
        switch (linear.GetWrapMode()) {
        case WrapModeClamp: g.setSpread(QGradient::PadSpread); break;
        case WrapModeTile: g.setSpread(QGradient::RepeatSpread); break;
        default: g.setSpread(QGradient::ReflectSpread); break;
        }
        return QBrush(g);
    }
    }
    return QBrush();
}

QPainterPath CombinePaths(const QPainterPath& a, const QPainterPath& b, TCombineMode mode)
{
    switch (mode) {
    case CombineModeReplace: return b;
    case CombineModeIntersect: return a.intersected(b);
    case CombineModeUnion: return a.united(b);
    case CombineModeXor: return a.subtracted(b).united(b.subtracted(a));
    case CombineModeExclude: return a.subtracted(b);
    }
    return b;
}

namespace {

// The parametric angle (degrees) of the point that lies at the given clockwise angle
// seen from the centre of an ellipse with half-axes a and b.
double ParametricAngle(double angle, double a, double b)
{
    if (a == b)
        return angle;
    double rad = angle * std::numbers::pi / 180.0;
    return std::atan2(a * std::sin(rad), b * std::cos(rad)) * 180.0 / std::numbers::pi;
}

} // namespace

QPointF ArcPoint(const QRectF& rect, double angle)
{
    double t = ParametricAngle(angle, rect.width() / 2, rect.height() / 2) * std::numbers::pi / 180.0;
    return {rect.center().x() + rect.width() / 2 * std::cos(t),
            rect.center().y() + rect.height() / 2 * std::sin(t)};
}

void AddClockwiseArc(QPainterPath& path, const QRectF& rect, double startAngle, double sweepAngle,
                     bool connect)
{
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    double a = rect.width() / 2, b = rect.height() / 2;
    double start = ParametricAngle(startAngle, a, b);
    double sweep = sweepAngle;
    if (a != b && std::abs(sweepAngle) < 360.0) {
        // The parametric sweep stays within 90 degrees of the geometric one, so the
        // number of whole turns follows from the geometric sweep.
        double end = ParametricAngle(startAngle + sweepAngle, a, b);
        double delta = end - start;
        sweep = delta + 360.0 * std::round((sweepAngle - delta) / 360.0);
    }
    if (!connect)
        path.arcMoveTo(rect, -start);
    path.arcTo(rect, -start, -sweep);
}
