#pragma once

#include <cstdint>

class TGPGraphicsPath;

// An elliptical arc of SVG path data in the drawing layer's terms: the centre and radii
// of its ellipse (radii enlarged when they cannot reach the end point), and the start
// and sweep angles in degrees, clockwise on a y-down surface, measured to the point on
// the ellipse. A positive sweep runs clockwise on screen.
struct TSVGArc
{
    double CX = 0, CY = 0;
    double RX = 0, RY = 0;
    double StartAngle = 0;
    double SweepAngle = 0;
};

// The arc from (x1, y1) to (x2, y2) with the radii, the rotation in degrees and the
// large-arc and sweep flags (0 or 1). False when there is no arc to draw: coincident
// end points, a zero radius, or values too large to give finite angles.
bool SVGArcToCenter(double x1, double y1, double x2, double y2, double rx, double ry, double Rotation,
                    int32_t LargeArc, int32_t Sweep, TSVGArc& Arc);

// Adds the arc to the current figure of Path, rotated by Rotation degrees about its
// centre; false (nothing added) when there is no arc.
bool AddSVGArc(TGPGraphicsPath& Path, double x1, double y1, double x2, double y2, double rx, double ry,
               double Rotation, int32_t LargeArc, int32_t Sweep);
