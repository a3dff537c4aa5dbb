#pragma once

// What the painters of an element's box share: the cached shadow bitmap, the surface
// and device frames, and scopes that give the graphics' state back.

#include "html/engine/style/element_shadow.h"
#include "platform/runtime/geometry.h"
#include "platform/graphics/gp_types.h"
#include "platform/graphics/matrix.h"
#include "platform/graphics/region.h"

#include <QImage>
#include <array>
#include <cstdint>

class TElement;
class TElementStyle;
class TGPGraphicsPath;
struct TGradient;
class TGPGraphics;
class TSurface;

// The last blurred shadow bitmap of one style's box shadow.
class THtShadowCache
{
public:
    TRect R;               // the bitmap's rectangle in document coordinates, in device pixels
    QImage B;              // the blurred shadow with the box's own area cut out
    TElementShadow Shadow; // the values (whole pixels) the bitmap was made from
    TRect Box;             // where the shadow's box lies in the bitmap
    float Scale = 1;       // the surface's scale factor it was made at
};

// Radii of the corners top-left, top-right, bottom-right and bottom-left.
using TCornerRadii = std::array<float, 4>;

// The style's border radii in pixels times Scale, each limited to half the shorter side
// of R so that opposite corners never overlap.
TCornerRadii CornerRadii(const TElementStyle* S, float Scale, const TGPRectF& R);

// R with elliptical corners (Rx by Ry; a corner with a zero radius is square) as one
// closed figure: arcs from the top-left corner clockwise, joined by the edges.
void AddRoundedRect(TGPGraphicsPath& Path, const TGPRectF& R, const TCornerRadii& Rx, const TCornerRadii& Ry);

// Fills Area with the gradient laid over R: from the top down for a gradient that
// starts at the top, from the bottom up, from the left or from the right. Stops are
// placed by their lengths along that direction (percentages of R's side), never
// running backwards; colours take Opacity.
void FillGradient(TGPGraphics& G, const TGradient& Gradient, const TGPRectF& R, const TGPGraphicsPath& Area,
                  float Opacity);

// The surface of the element's document; null without one or without graphics.
TSurface* PaintSurface(const TElement& E);

// R (in the frame of the element's container content) on the drawing surface.
TRect OnSurface(const TElement& E, TRect R);

// The float rectangle covering exactly the pixels of R (pixel centres on whole numbers).
TGPRectF PixelRectF(const TRect& R);

// The device pixels that drawing fills for the surface pixels of R (scale applied):
// where bitmaps made for R's decorations go, so that they meet the shapes drawn there.
TRect DeviceRect(const TSurface& S, const TRect& R);

// Maps device-pixel coordinates of the surface's own frame (its scale applied, nothing
// else) onto the device, through whatever translation or rotation the painting has
// put on the graphics: identity unless a CSS transform is in force.
TGPMatrix DeviceFrame(const TSurface& S);

// How far the frame moves device pixels when it moves them by whole pixels only; false
// under a rotation or a fractional move, where pixels cannot be read back in place.
bool WholePixelShift(const TGPMatrix& Frame, TPoint& Shift);

// What can be seen of the drawing target, in device pixels of the surface's frame: the
// graphics' clip bounds within the canvas. Bitmaps made for painting never reach beyond
// it (plus the margin a blur needs).
TRect VisibleDeviceRect(const TSurface& S);

// Turns anti-aliasing off while it lives (when asked to), and on again at its end.
class TAliasedScope
{
public:
    TAliasedScope(TGPGraphics& G, bool Aliased);
    ~TAliasedScope();
    TAliasedScope(const TAliasedScope&) = delete;
    TAliasedScope& operator=(const TAliasedScope&) = delete;

private:
    TGPGraphics& fG;
    bool fAliased;
};

// Keeps the graphics' clip and gives it back at its end.
class TClipScope
{
public:
    explicit TClipScope(TGPGraphics& G);
    ~TClipScope();
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    TGPGraphics& fG;
    TGPRegion fSaved;
};
