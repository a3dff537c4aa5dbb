// The endpoint-to-centre conversion of SVG's elliptical arcs, and the angles the drawing
// layer's arc call takes.
#include "html/controls/svg/svg_arc.h"

#include "platform/graphics/path.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The arccos of a cosine that rounding may have carried just past +-1.
double SafeAcos(double c)
{
    // Without the clamp, a cosine a hair above 1 would give NaN and spoil both angles.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The polar angle (0 .. 2 pi) of the point at parameter angle t on the ellipse.
double PolarAngle(double t, double rx, double ry)
{
    // The two angles differ unless the radii are equal: with rx 2 and ry 1, a parameter angle of
    // 45 degrees is a polar angle of about 26.6.
    double p = std::atan2(ry * std::sin(t), rx * std::cos(t));
    if (p < 0)
        p += 2 * Pi;
    return p;
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Appends the figures of From to the current figure of To, joined to it.
void AppendJoined(TGPGraphicsPath& To, const QPainterPath& From)
{
    // The end of the segment added last. It is not yet set for element 0, which is therefore added
    // as a line from its point to itself.
    QPointF last;
    for (int i = 0; i < From.elementCount(); ++i) {
        const QPainterPath::Element e = From.elementAt(i);
        const QPointF p(e.x, e.y);
        // Qt stores a cubic as three elements in a row: first control point, second control point,
        // end point. The two after this one are read here and then skipped.
        if (e.type == QPainterPath::CurveToElement && i + 2 < From.elementCount()) {
            const QPainterPath::Element c2 = From.elementAt(i + 1), end = From.elementAt(i + 2);
            To.AddBezier({float(last.x()), float(last.y())}, {float(p.x()), float(p.y())},
                         {float(c2.x), float(c2.y)}, {float(end.x), float(end.y)});
            last = QPointF(end.x, end.y);
            i += 2;
        } else {
            // A move joins the figure by a line like any other segment.
            To.AddLine(float(i == 0 ? p.x() : last.x()), float(i == 0 ? p.y() : last.y()), float(p.x()),
                       float(p.y()));
            last = p;
        }
    }
}

} // namespace

bool SVGArcToCenter(double x1, double y1, double x2, double y2, double rx, double ry, double Rotation,
                    int32_t LargeArc, int32_t Sweep, TSVGArc& Arc)
{
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Later steps divide by both radii, and coincident end points would make the denominator zero.
    if ((x1 == x2 && y1 == y2) || rx == 0 || ry == 0 || !AllFinite({x1, y1, x2, y2, rx, ry, Rotation}))
        return false;
    const double phi = Rotation * Pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, from its midpoint to the start point, turned by -phi so that the ellipse's
    // axes lie along x and y. In these coordinates the end point is (-x1p, -y1p), which wx and wy
    // rely on.
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;

    // Radii too small to span the end points grow until they just do.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // From (0, 0) to (10, 0) with radii of 3, lambda is 25/9, so both radii become 5 and the
    // centre falls on the chord's midpoint.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double denominator = rx2 * y1p * y1p + ry2 * x1p * x1p;
    double k2 = (rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p) / denominator;
    // Radii that have just grown make this zero, and rounding may push it below; the negated test
    // also catches NaN before the square root.
    if (!(k2 > 0))
        k2 = 0;
    double k = std::sqrt(k2);
    // Two centres fit, one on each side of the chord. From (10, 0) to (0, 10) with radii of 10 and
    // Sweep 1, LargeArc 0 keeps k at 1 and gives centre (0, 0), while LargeArc 1 makes it -1 and
    // gives (10, 10).
    if (LargeArc == Sweep)
        k = -k;
    const double cxp = k * rx * y1p / ry;
    const double cyp = -k * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;

    // Centre to start and centre to end, each axis divided by its radius. That puts both on the
    // unit circle, so the angles taken from them are parameter angles, not yet polar ones.
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double wx = (-x1p - cxp) / rx, wy = (-y1p - cyp) / ry;
    const double uLength = std::hypot(ux, uy), wLength = std::hypot(wx, wy);
    double theta1 = SafeAcos(ux / uLength);
    if (uy < 0)
        theta1 = -theta1;
    if (theta1 < 0)
        theta1 += 2 * Pi;
    double delta = SafeAcos((ux * wx + uy * wy) / (uLength * wLength));
    if (ux * wy - uy * wx < 0)
        delta = -delta;
    double theta2 = theta1 + delta;
    if (theta2 > 2 * Pi)
        theta2 -= 2 * Pi;

    const double p1 = PolarAngle(theta1, rx, ry), p2 = PolarAngle(theta2, rx, ry);
    double sweep = p2 - p1;
    // The flag fixes the direction; LargeArc has already had its say through the centre. In the
    // example above, the large arc goes from 270 to 180 degrees, and its -90 becomes 270.
    if (Sweep == 1 && sweep <= 0)
        sweep += 2 * Pi;
    else if (Sweep == 0 && sweep > 0)
        sweep -= 2 * Pi;

    // The angles are relative to the ellipse's own axes and leave Rotation out, so the caller has
    // to turn the arc itself.
    Arc = {cx, cy, rx, ry, p1 * 180 / Pi, sweep * 180 / Pi};
    // Arc is already written when this is false, so callers must go by the result.
    return AllFinite({cx, cy, rx, ry, Arc.StartAngle, Arc.SweepAngle});
}

bool AddSVGArc(TGPGraphicsPath& Path, double x1, double y1, double x2, double y2, double rx, double ry,
               double Rotation, int32_t LargeArc, int32_t Sweep)
{
    TSVGArc a;
    if (!SVGArcToCenter(x1, y1, x2, y2, rx, ry, Rotation, LargeArc, Sweep, a))
        return false;
    const TGPRectF box{float(a.CX - a.RX), float(a.CY - a.RY), float(2 * a.RX), float(2 * a.RY)};
    // Values that are finite as doubles can still overflow to infinity as floats.
    if (!AllFinite({box.X, box.Y, box.Width, box.Height}))
        return false;
    if (Rotation == 0) {
        Path.AddArc(box, float(a.StartAngle), float(a.SweepAngle));
        return true;
    }
    // The box cannot be tilted, so a rotated arc is built in a path of its own; transforming Path
    // would also turn the figures it already holds.
    TGPGraphicsPath rotated;
    rotated.AddArc(box, float(a.StartAngle), float(a.SweepAngle));
    TGPMatrix m;
    m.Translate(float(a.CX), float(a.CY));
    m.Rotate(float(Rotation));
    m.Translate(float(-a.CX), float(-a.CY));
    rotated.Transform(m);
    AppendJoined(Path, rotated.QtPath());
    return true;
}
