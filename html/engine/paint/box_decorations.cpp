// The geometry of an element's decorations: its painting rectangle, the border and box
// outlines, and the frames that shadow and blur bitmaps are made and blended in.
#include "html/engine/paint/box_decorations.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps float coordinates inside what a pixel rectangle can hold.
int32_t ToPixel(double v)
{
    constexpr double limit = 1 << 28;
    return int32_t(std::clamp(v, -limit, limit));
}

} // namespace

TCornerRadii CornerRadii(const TElementStyle* S, float Scale, const TGPRectF& R)
{
    TCornerRadii r{};
    if (!S || !S->fBorder)
        return r;
    const float limit = std::max(0.0f, std::min(R.Width, R.Height) / 2);
    for (int32_t i = 0; i < 4; ++i)
        r[size_t(i)] = std::min(std::max(0, S->GetBorder(i)->Radius.MeasureToPixels()) * Scale, limit);
    return r;
}

void AddRoundedRect(TGPGraphicsPath& Path, const TGPRectF& R, const TCornerRadii& Rx, const TCornerRadii& Ry)
{
    auto rounded = [&](size_t i) { return Rx[i] > 0 && Ry[i] > 0; };
    if (!rounded(0) && !rounded(1) && !rounded(2) && !rounded(3)) {
        Path.AddRectangle(R);
        return;
    }
    auto rx = [&](size_t i) { return rounded(i) ? Rx[i] : 0.0f; };
    auto ry = [&](size_t i) { return rounded(i) ? Ry[i] : 0.0f; };
    const float right = R.GetRight(), bottom = R.GetBottom();
    Path.StartFigure();
    if (rounded(0))
        Path.AddArc(R.X, R.Y, 2 * rx(0), 2 * ry(0), 180, 90);
    Path.AddLine(R.X + rx(0), R.Y, right - rx(1), R.Y);
    if (rounded(1))
        Path.AddArc(right - 2 * rx(1), R.Y, 2 * rx(1), 2 * ry(1), 270, 90);
    Path.AddLine(right, R.Y + ry(1), right, bottom - ry(2));
    if (rounded(2))
        Path.AddArc(right - 2 * rx(2), bottom - 2 * ry(2), 2 * rx(2), 2 * ry(2), 0, 90);
    Path.AddLine(right - rx(2), bottom, R.X + rx(3), bottom);
    if (rounded(3))
        Path.AddArc(R.X, bottom - 2 * ry(3), 2 * rx(3), 2 * ry(3), 90, 90);
    Path.AddLine(R.X, bottom - ry(3), R.X, R.Y + ry(0));
    Path.CloseFigure();
}

void FillGradient(TGPGraphics& G, const TGradient& Gradient, const TGPRectF& R, const TGPGraphicsPath& Area,
                  float Opacity)
{
    const bool vertical = Gradient.Start == gsTop || Gradient.Start == gsBottom;
    const bool reversed = Gradient.Start == gsBottom || Gradient.Start == gsRight;
    const float length = vertical ? R.Height : R.Width;
    if (length <= 0)
        return;
    std::vector<TGPColor> colors;
    std::vector<float> positions;
    for (const TGradientStop& stop : Gradient.Colors) {
        TMeasure pos = stop.Pos;
        pos.SetBaseValue(int32_t(length));
        float p = std::clamp(pos.FPixels() / length, 0.0f, 1.0f);
        if (!positions.empty())
            p = std::max(p, positions.back()); // stops never run backwards
        colors.push_back(ColorWithOpacity(stop.Color, Opacity));
        positions.push_back(p);
    }
    if (colors.size() == 1) {
        G.FillPath(TGPSolidBrush(colors[0]), Area);
        return;
    }
    if (reversed) {
        std::reverse(colors.begin(), colors.end());
        std::reverse(positions.begin(), positions.end());
        for (float& p : positions)
            p = 1 - p;
    }
    TGPLinearGradientBrush brush(R, colors.front(), colors.back(),
                                 vertical ? LinearGradientModeVertical : LinearGradientModeHorizontal);
    brush.SetWrapMode(WrapModeClamp);
    brush.SetInterpolationColors(colors.data(), positions.data(), int32_t(colors.size()));
    G.FillPath(brush, Area);
}

TSurface* PaintSurface(const TElement& E)
{
    THtDocument* doc = E.Document();
    TSurface* s = doc ? doc->Surface.get() : nullptr;
    return s && s->G ? s : nullptr;
}

TRect OnSurface(const TElement& E, TRect R)
{
    R.Offset(E.SurfaceLeft(), E.SurfaceTop());
    return R;
}

TGPRectF PixelRectF(const TRect& R)
{
    return {R.Left - 0.5f, R.Top - 0.5f, float(R.Width()), float(R.Height())};
}

// Surface pixel i covers (i - 0.5) to (i + 0.5); scaled, its edges fall on device
// coordinates (i - 0.5) x scale, and a device pixel belongs to the area when its centre
// does (an edge through a centre leaves it to the pixel's lower side).
TRect DeviceRect(const TSurface& S, const TRect& R)
{
    const double scale = S.ScaleFactor();
    if (scale == 1)
        return R;
    const auto edge = [scale](int32_t v) { return ToPixel(std::ceil((v - 0.5) * scale - 1.0 / 64)); };
    return Rect(edge(R.Left), edge(R.Top), edge(R.Right), edge(R.Bottom));
}

// World point w lands on device pixel w x scale (its centre at + 0.5) without a CSS
// transform; the frame takes device pixels of that picture to where the graphics'
// actual transform puts them.
TGPMatrix DeviceFrame(const TSurface& S)
{
    TGPMatrix M = S.G->GetTransform();
    const float scale = S.ScaleFactor() > 0 ? S.ScaleFactor() : 1;
    M.Scale(1 / scale, 1 / scale, MatrixOrderPrepend);
    M.Translate(-0.5f, -0.5f, MatrixOrderPrepend);
    M.Translate(0.5f, 0.5f, MatrixOrderAppend);
    // Rounding leaves the plain cases a hair away from whole numbers: snap them, so that
    // bitmaps are copied pixel for pixel.
    for (double& m : M.M)
        if (std::fabs(m - std::round(m)) < 1e-4)
            m = std::round(m);
    return M;
}

// Where device pixels of the surface's frame land on the device when the frame moves
// them by whole pixels only; false under a rotation.
bool WholePixelShift(const TGPMatrix& Frame, TPoint& Shift)
{
    float m[6];
    Frame.GetElements(m);
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    if (!near(m[0], 1) || !near(m[1], 0) || !near(m[2], 0) || !near(m[3], 1) || !near(m[4], std::round(m[4])) ||
        !near(m[5], std::round(m[5])))
        return false;
    Shift = {int32_t(std::round(m[4])), int32_t(std::round(m[5]))};
    return true;
}

TRect VisibleDeviceRect(const TSurface& S)
{
    const float scale = S.ScaleFactor();
    const TGPRectF clip = S.G->GetClipBounds();
    TRect R = Rect(ToPixel(std::floor(clip.X * scale + 0.5)), ToPixel(std::floor(clip.Y * scale + 0.5)),
                   ToPixel(std::ceil(clip.GetRight() * scale + 0.5)),
                   ToPixel(std::ceil(clip.GetBottom() * scale + 0.5)));
    const TCanvas* canvas = S.Metafile() ? nullptr : S.Canvas();
    if (!canvas || canvas->Width() <= 0 || canvas->Height() <= 0)
        return R;
    TGPMatrix toFrame = DeviceFrame(S);
    if (toFrame.Invert() != TGPStatus::Ok)
        return R;
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (TGPPointF corner : {TGPPointF{0, 0}, TGPPointF{float(canvas->Width()), 0},
                             TGPPointF{0, float(canvas->Height())},
                             TGPPointF{float(canvas->Width()), float(canvas->Height())}}) {
        const TGPPointF p = toFrame.TransformPoint(corner);
        x1 = std::min(x1, p.X);
        y1 = std::min(y1, p.Y);
        x2 = std::max(x2, p.X);
        y2 = std::max(y2, p.Y);
    }
    const TRect target = Rect(ToPixel(std::floor(x1)), ToPixel(std::floor(y1)), ToPixel(std::ceil(x2)),
                              ToPixel(std::ceil(y2)));
    TRect visible;
    IntersectRect(visible, R, target);
    return visible;
}

TAliasedScope::TAliasedScope(TGPGraphics& G, bool Aliased) : fG(G), fAliased(Aliased)
{
    if (fAliased)
        fG.SetSmoothingMode(SmoothingModeNone);
}

TAliasedScope::~TAliasedScope()
{
    if (fAliased)
        fG.SetSmoothingMode(SmoothingModeAntiAlias);
}

TClipScope::TClipScope(TGPGraphics& G) : fG(G), fSaved(G.GetClip())
{
}

TClipScope::~TClipScope()
{
    fG.SetClip(fSaved, CombineModeReplace);
}

// --- Element geometry for painting ---

TRect TElement::PaintingRect() const
{
    const THtDocument* doc = Document();
    if (doc == this && !doc->DoubleBuffered && !doc->DrawRect.IsEmpty())
        return doc->DrawRect;
    TRect P;
    if (doc && doc != this && Tag().compare(u"body", Qt::CaseInsensitive) == 0)
        P = OnSurface(*doc, doc->BorderRect); // the body's background covers the document
    else
        P = OnSurface(*this, BorderRect);
    const TSurface* S = doc ? doc->Surface.get() : nullptr;
    if (S && S->Paged() && doc != this && !IsOutOfFlow()) {
        const TElementStyle* ds = doc->Style();
        // A box continued from the page before starts at the page's top; its background
        // reaches under where its top border would be, so that the fill (which begins
        // half a border below the box's edge) is not cut short there.
        const int32_t top = ds ? ds->Margin()[0].MeasureToPixels() + ds->Padding()[0].MeasureToPixels() : 0;
        const int32_t border = fStyle ? fStyle->GetBorder(0)->W() : 0;
        if (P.Top < top)
            P.Top = std::max(P.Top, top - border);
    }
    return P;
}

TGPRectF TElement::BorderPathRect(const TRect& R) const
{
    const TElementStyle* s = fStyle;
    const float top = s ? float(s->GetBorder(0)->W()) : 0;
    const float right = s ? float(s->GetBorder(1)->W()) : 0;
    const float bottom = s ? float(s->GetBorder(2)->W()) : 0;
    const float left = s ? float(s->GetBorder(3)->W()) : 0;
    return {R.Left + left / 2 - 0.5f, R.Top + top / 2 - 0.5f, R.Width() - right / 2 - left / 2,
            R.Height() - bottom / 2 - top / 2};
}

TGPGraphicsPath TElement::BorderPath(const TRect& R) const
{
    TGPGraphicsPath path(FillModeWinding);
    const TGPRectF RF = BorderPathRect(R);
    if (RF.Width <= 0 || RF.Height <= 0)
        return path;
    const TCornerRadii r = CornerRadii(fStyle, 1, RF);
    AddRoundedRect(path, RF, r, r);
    return path;
}

TGPGraphicsPath TElement::BoxPath(const TRect& R, float RadiusScale) const
{
    TGPGraphicsPath path(FillModeWinding);
    if (R.IsEmpty())
        return path;
    const TGPRectF RF = PixelRectF(R);
    const TCornerRadii r = CornerRadii(fStyle, RadiusScale, RF);
    AddRoundedRect(path, RF, r, r);
    return path;
}
