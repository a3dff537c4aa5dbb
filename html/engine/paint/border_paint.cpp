// Borders: one stroke for four equal sides, otherwise each side on its own with half of
// each corner.
#include "html/engine/dom/element.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <vector>

namespace {

bool Drawn(const THtBorderStyle& B)
{
    return B.LineStyle != lsNone && B.LineStyle != lsHidden && B.W() >= 1;
}

// Dotted and dashed lines have their pattern; every other style is drawn solid.
TDashStyle DashStyleOf(TLineStyle Style)
{
    switch (Style) {
    case lsDotted: return DashStyleDot;
    case lsDashed: return DashStyleDash;
    default: return DashStyleSolid;
    }
}

struct THalfPlane
{
    float A, B, C; // A x + B y + C <= 0 inside
};

// Sutherland-Hodgman: the part of the convex polygon inside the half-plane.
std::vector<TGPPointF> Clip(const std::vector<TGPPointF>& Polygon, const THalfPlane& H)
{
    std::vector<TGPPointF> result;
    const auto value = [&H](TGPPointF p) { return H.A * p.X + H.B * p.Y + H.C; };
    for (size_t i = 0; i < Polygon.size(); ++i) {
        const TGPPointF p = Polygon[i], q = Polygon[(i + 1) % Polygon.size()];
        const float vp = value(p), vq = value(q);
        if (vp <= 0)
            result.push_back(p);
        if ((vp < 0 && vq > 0) || (vp > 0 && vq < 0)) {
            const float t = vp / (vp - vq);
            result.push_back({p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y)});
        }
    }
    return result;
}

// The part of the box O that belongs to side Side: the points nearer to that edge than
// to any other, distances weighed by the border widths (equal widths split the corners
// at 45 degrees; a side without width gives its corners away). With Band, only the
// points within the side's width of its edge.
TGPGraphicsPath SideArea(const TGPRectF& O, const std::array<float, 4>& W, int32_t Side, bool Band)
{
    // The distance to edge i as a x + b y + c.
    const THalfPlane dist[4] = {{0, 1, -O.Y}, {-1, 0, O.GetRight()}, {0, -1, O.GetBottom()}, {1, 0, -O.X}};
    std::vector<TGPPointF> polygon{{O.X, O.Y}, {O.GetRight(), O.Y}, {O.GetRight(), O.GetBottom()}, {O.X, O.GetBottom()}};
    const THalfPlane& own = dist[Side];
    for (int32_t j = 0; j < 4 && !polygon.empty(); ++j) {
        if (j == Side)
            continue;
        // d_side * W[j] - d_j * W[side] <= 0
        const THalfPlane& other = dist[j];
        polygon = Clip(polygon, {own.A * W[size_t(j)] - other.A * W[size_t(Side)],
                                 own.B * W[size_t(j)] - other.B * W[size_t(Side)],
                                 own.C * W[size_t(j)] - other.C * W[size_t(Side)]});
    }
    if (Band && !polygon.empty())
        polygon = Clip(polygon, {own.A, own.B, own.C - W[size_t(Side)]});
    TGPGraphicsPath path(FillModeWinding);
    if (polygon.size() < 3)
        return path;
    path.StartFigure();
    for (size_t i = 0; i + 1 < polygon.size(); ++i)
        path.AddLine(polygon[i].X, polygon[i].Y, polygon[i + 1].X, polygon[i + 1].Y);
    path.CloseFigure();
    return path;
}

} // namespace

void TElement::DrawBorder()
{
    TSurface* S = PaintSurface(*this);
    if (!S || !fStyle || !fStyle->BorderPresent() || fStyle->Opacity() == 0)
        return;
    const float opacity = fStyle->Opacity();
    TGPGraphics& G = *S->G;
    const TRect R = OnSurface(*this, Rects(0));
    if (R.IsEmpty())
        return;
    const int32_t maxRadius = fStyle->MaxBorderRadius();
    const TAliasedScope aliased(G, maxRadius == 0);
    const THtBorderStyle& top = *fStyle->GetBorder(0);
    // The pen is the surface's, shared by colour: everything changed here is given back.
    TGPPen& pen = *S->GetPen(ColorWithOpacity(fStyle->UsedColor(top.Color), opacity));
    const TRestoreOnExit<TGPPen> restore(pen);

    const TGPRectF O = PixelRectF(R);
    std::array<float, 4> W{};
    for (int32_t i = 0; i < 4; ++i)
        W[size_t(i)] = Drawn(*fStyle->GetBorder(i)) ? float(fStyle->GetBorder(i)->W()) : 0;
    const TGPRectF I{O.X + W[3], O.Y + W[0], O.Width - W[1] - W[3], O.Height - W[0] - W[2]};
    const TCornerRadii r = CornerRadii(fStyle, 1, O);
    // The ring the lines cover (between the outer and the inner outline) and the outline
    // through their middle, where patterned lines are stroked.
    TGPGraphicsPath ring(FillModeAlternate);
    AddRoundedRect(ring, O, r, r);
    if (!I.IsEmptyArea())
        AddRoundedRect(ring, I, TCornerRadii{r[0] - W[3], r[1] - W[1], r[2] - W[1], r[3] - W[3]},
                       TCornerRadii{r[0] - W[0], r[1] - W[0], r[2] - W[2], r[3] - W[2]});
    TGPGraphicsPath middle(FillModeWinding);
    const TGPRectF M{O.X + W[3] / 2, O.Y + W[0] / 2, O.Width - (W[1] + W[3]) / 2, O.Height - (W[0] + W[2]) / 2};
    if (!M.IsEmptyArea())
        AddRoundedRect(middle, M, TCornerRadii{r[0] - W[3] / 2, r[1] - W[1] / 2, r[2] - W[1] / 2, r[3] - W[3] / 2},
                       TCornerRadii{r[0] - W[0] / 2, r[1] - W[0] / 2, r[2] - W[2] / 2, r[3] - W[2] / 2});
    pen.SetLineJoin(LineJoinRound);
    pen.SetLineCap(LineCapFlat, LineCapFlat, LineCapFlat);

    if (fStyle->BorderOneStyle()) {
        // Four equal sides: one rectangle stroked inside the box, or the rounded ring.
        if (!Drawn(top))
            return;
        pen.SetWidth(W[0]);
        pen.SetDashStyle(DashStyleOf(top.LineStyle));
        if (maxRadius == 0) {
            pen.SetAlignment(PenAlignmentInset);
            pen.SetLineJoin(LineJoinMiter);
            G.DrawRectangle(pen, {float(R.Left), float(R.Top), R.Width() - 0.5f, R.Height() - 0.5f});
        } else if (pen.GetDashStyle() == DashStyleSolid) {
            G.FillPath(*S->GetBrush(pen.GetColor()), ring);
        } else {
            pen.SetAlignment(PenAlignmentCenter);
            G.DrawPath(pen, middle);
        }
        return;
    }

    // Each side on its own, with its share of the corners.
    pen.SetAlignment(PenAlignmentCenter);
    for (int32_t side = 0; side < 4; ++side) {
        const THtBorderStyle& B = *fStyle->GetBorder(side);
        if (W[size_t(side)] < 1)
            continue;
        const uint32_t color = ColorWithOpacity(fStyle->UsedColor(B.Color), opacity);
        const TGPGraphicsPath area = SideArea(O, W, side, maxRadius == 0);
        const TDashStyle dash = DashStyleOf(B.LineStyle);
        if (dash == DashStyleSolid && maxRadius == 0) {
            G.FillPath(*S->GetBrush(color), area);
            continue;
        }
        TGPRegion region(area);
        if (maxRadius > 0)
            region.Intersect(ring);
        if (dash == DashStyleSolid) {
            G.FillRegion(*S->GetBrush(color), region);
            continue;
        }
        const TClipScope clip(G);
        G.SetClip(region, CombineModeIntersect);
        pen.SetColor(color);
        pen.SetWidth(W[size_t(side)]);
        pen.SetDashStyle(dash);
        G.DrawPath(pen, middle);
    }
}
