#pragma once

#include <QStringView>

class TGPGraphicsPath;

// The largest coordinate a path point takes (either sign). Numbers are read within the
// float range, and every point, relative sums included, is held within this limit, so
// that a path scaled by any view-box ratio and moved on the surface stays finite.
inline constexpr double SVGCoordinateLimit = 1e18;

// Adds the figures of SVG path data to Path, in user units. Commands M, L, H, V, C, S,
// A and Z (either case; lower case relative) are drawn; the numbers of other letters,
// of numbers before the first command and after Z are read and dropped. Numbers that
// follow without a new letter repeat the command (after M and m as line-tos). Every
// segment joins the current figure, a move included: only Z ends a figure, and the
// current point then goes back to where the last move put it. Characters other than
// letters, digits, "-" and "." separate numbers; a number may carry an exponent; a
// number missing from a pair reads 0; a curve whose points are not all given is
// dropped. Nothing raises, and the text is read once, never past its end.
void ReadSVGPath(QStringView Data, TGPGraphicsPath& Path);
