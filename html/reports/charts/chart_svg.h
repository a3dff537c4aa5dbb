#pragma once

#include <QString>

// The number and path texts of chart drawings. Every number is a whole number followed
// by one blank, so consecutive numbers are apart by one or two blanks.

// v rounded to the nearest whole number (halves away from zero), then a blank.
QString SvgNumber(double v);
// "M" x y, "L" x y.
QString SvgMove(double x, double y);
QString SvgLine(double x, double y);
// "A" with the radii, the rotation, the large-arc and sweep flags and the end point.
QString SvgArc(double rx, double ry, double rotation, int large, int sweep, double x, double y);
// Markup text: "&", "<" and the double quote as references.
QString SvgText(const QString& text);
// At most Count characters of text, never ending inside a surrogate pair.
QString LeftChars(const QString& text, int Count);
// Text as a CSS identifier: letters, digits, "-" and "_" stay, every other character
// becomes an escape of its code point ("\7D "), so that no text can end a rule or the
// style element holding it.
QString CssIdentifier(const QString& text);
