/*
 * Draws an SVG path through two geometries: the parsed one in user units, and a scaled copy that
 * is moved to wherever the element now lies on the surface. ParseAttribute hands new path data to
 * ParsePath, which drops the copy; DrawInline makes it again when it is next needed. CurrentX,
 * CurrentY and PathRect describe where that copy lies, so they must change together with it.
 * InView and HitTest read this state and find nothing until a drawing has made the copy.
 */
#include "html/controls/svg/svg_path_element.h"

#include "html/controls/svg/svg_paint_colors.h"
#include "html/controls/svg/svg_path_data.h"
#include "html/controls/svg/svg_style.h"
#include "html/engine/document/document.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/path.h"
#include "platform/graphics/pen.h"

#include <cmath>

namespace {

bool Unscaled(double r)
{
    return std::fabs(r - 1) < 1e-12;
}

} // namespace

THtmlNodeClass TSVGPathElement::NodeClass()
{
    return NodeClassOf<TSVGPathElement>("TSVGPathElement");
}

TSVGPathElement::TSVGPathElement() = default;
TSVGPathElement::~TSVGPathElement() = default;

void TSVGPathElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Name, Value);
    if (Name == u"d")
        ParsePath(Value);
}

void TSVGPathElement::ParsePath(const QString& APath)
{
    Path.reset();
    BasePath = std::make_unique<TGPGraphicsPath>(FillModeWinding);
    Translated = false; // the next drawing measures and places the new path afresh
    ReadSVGPath(APath, *BasePath);
}

void TSVGPathElement::Recolor()
{
    const auto* S = dynamic_cast<const TSVGElementStyle*>(fStyle);
    if (!S)
        return;
    // A brush whose fill is not to be painted keeps its old colour, which does no harm: DrawInline
    // asks SVGFillColor again before it fills.
    uint32_t color = 0;
    if (B && SVGFillColor(*S, color))
        B->SetColor(color);
    if (P) {
        if (SVGStrokeColor(*S, color))
            P->SetColor(color);
        P->SetWidth(SVGStrokeWidth(*S));
    }
}

bool TSVGPathElement::CalcStyle(THtStyleSheet* Styles)
{
    const bool result = TSVGBaseElement::CalcStyle(Styles);
    Recolor();
    return result;
}

TSRect TSVGPathElement::PlacedRect() const
{
    // PathRect already contains the offset of the last move, so that offset is taken off before
    // the present one is added. With PathRect.X 110, CurrentX 100 and the surface left now 130,
    // the result is 140.
    const float left = float(SurfaceLeft()) + PathRect.X - float(CurrentX);
    const float top = float(SurfaceTop()) + PathRect.Y - float(CurrentY);
    return MakeSRectLTRB(left, top, left + PathRect.Width, top + PathRect.Height);
}

bool TSVGPathElement::InView() const
{
    const THtDocument* doc = Document();
    if (!Path || !doc || !doc->Surface)
        return false;
    return doc->Surface->InView(PlacedRect());
}

void TSVGPathElement::DrawInline(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    const auto* S = dynamic_cast<const TSVGElementStyle*>(fStyle);
    TSurface* surface = PaintSurface(*this);
    if (!S || ZIndex != S->ZIndex || !BasePath || !surface)
        return;
    const double rx = VXRatio(), ry = VYRatio();
    if (Path && (rx != fPathXRatio || ry != fPathYRatio)) {
        Path.reset(); // the svg was resized: the copy is scaled afresh
        Translated = false;
    }
    if (!Path) {
        Path = std::make_unique<TGPGraphicsPath>(*BasePath);
        if (!Unscaled(rx) || !Unscaled(ry)) {
            TGPMatrix m;
            m.Scale(float(rx), float(ry));
            Path->Transform(m);
        }
        // Kept exactly as used, so that the next drawing can compare them without a tolerance.
        fPathXRatio = rx;
        fPathYRatio = ry;
    }
    if (!Translated) {
        // A fresh copy has not been moved yet, so its offset is zero; the bounds must be measured
        // here because PlacedRect needs them for the test below.
        CurrentX = CurrentY = 0;
        Translated = true;
        PathRect = Path->GetBounds();
    }
    // Leaving before the move is harmless: Path and its offset still agree, and a later drawing
    // makes up the whole distance at once.
    if (!surface->InView(PlacedRect()))
        return;
    const int32_t x = SurfaceLeft(), y = SurfaceTop();
    if (x != CurrentX || y != CurrentY) {
        TGPMatrix m;
        // Only the difference is applied, since the copy keeps its earlier moves: from 100 to 130
        // it shifts by 30. The subtraction is done in 64 bits so that it cannot overflow.
        m.Translate(float(int64_t(x) - CurrentX), float(int64_t(y) - CurrentY));
        Path->Transform(m);
        PathRect = Path->GetBounds();
    }
    CurrentX = x;
    CurrentY = y;
    TGPGraphics& G = *surface->G;
    const TAliasedScope aliased(G, ShapeRendering() == srCrispEdges);
    uint32_t color = 0;
    if (SVGFillColor(*S, color)) {
        if (!B)
            B = std::make_unique<TGPSolidBrush>(color);
        B->SetColor(color);
        G.FillPath(*B, *Path);
    }
    if (SVGStrokeColor(*S, color)) {
        if (!P)
            P = std::make_unique<TGPPen>(color);
        P->SetColor(color);
        P->SetWidth(SVGStrokeWidth(*S));
        G.DrawPath(*P, *Path);
    }
}

bool TSVGPathElement::HitTest(int32_t X, int32_t Y, bool SelfOnly)
{
    if (!fStyle || fStyle->Display() == dsNone || !Path)
        return false;
    const int32_t sl = SurfaceLeft(), st = SurfaceTop();
    // From document to surface coordinates: with X 250, RealLeft 200 and SurfaceLeft 40, px is 90.
    const int32_t px = X + sl - RealLeft(), py = Y + st - RealTop();
    const TSRect R = PlacedRect();
    // A cheap test on whole pixels, right and bottom edges excluded, before the exact one on the
    // figures.
    const TRect box = Rect(SVGRound(R.Left), SVGRound(R.Top), SVGRound(R.Right()), SVGRound(R.Bottom()));
    if (px < box.Left || px >= box.Right || py < box.Top || py >= box.Bottom)
        return false;
    // The copy lies where the last drawing put it.
    return Path->IsVisible(float(px - sl + CurrentX), float(py - st + CurrentY));
}
