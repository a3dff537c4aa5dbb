// The document's picture: the paint entry, the paint routine with its back buffer and
// z-index passes, repainting and recorded pictures.
#include "html/engine/document/document.h"

#include "html/engine/layout/flow.h"
#include "html/engine/paint/page_layers.h"
#include "html/engine/paint/box_decorations.h"
#include "html/markup/css/colors.h"
#include "html/markup/graphics/surface.h"
#include "html/markup/strings/text_routines.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/region.h"
#include "platform/runtime/on_exit.h"
#include "platform/runtime/rounding.h"

#include <cmath>
#include <optional>

namespace {

// Sets a flag for the lifetime of the object and clears it at the end, also when an
// exception passes.
class TFlagScope
{
public:
    explicit TFlagScope(bool& Flag) : fFlag(Flag) { fFlag = true; }
    ~TFlagScope() { fFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& fFlag;
};

int32_t Rounded(float x)
{
    return int32_t(RoundHalfEven(x));
}

// Puts the image on the canvas at (X, Y), composed over what is there; only its part
// inside Area (device pixels of the canvas) when one is given.
void CopyToCanvas(TCanvas& Canvas, const QImage& Image, int32_t X, int32_t Y, const TRect* Area = nullptr)
{
    if (!Area) {
        Canvas.AlphaBlend(X, Y, Image, 255);
        return;
    }
    const TGPRegion clip(TGPRectF{float(Area->Left), float(Area->Top), float(Area->Width()), float(Area->Height())});
    Canvas.AlphaBlend(X, Y, Image, 255, &clip);
}

// Where the back buffer starts on one axis, for a view whose corner is device pixel View
// and a clip from device pixel Clip: at the view's corner, the buffer a paint of the
// whole view uses, so that a paint of part of the view draws there exactly what that
// paint draws (the same shapes at the same device pixels) and only the part is copied;
// at the clip when the view starts far before it (a view much larger than the part).
// The corner is a device pixel (Device) on which a whole document pixel (Doc) lands
// exactly, the surface offset of the paint.
struct TBufferEdge
{
    int32_t Doc;
    int32_t Device;
};

TBufferEdge BufferEdge(int32_t View, int32_t Clip, float Scale)
{
    constexpr int32_t FarBefore = 2048;
    const int32_t edge = Clip - View > FarBefore ? Clip : std::min(View, Clip);
    if (Scale == 1)
        return {edge, edge};
    // The last such pixel at or before the edge; a scale that puts no document pixel
    // near it on a whole device pixel starts the buffer at the canvas's corner.
    const double s = Scale;
    const int32_t first = int32_t(std::floor(edge / s));
    for (int32_t k = first; k > first - 64; --k) {
        const double device = k * s;
        if (device <= edge && device == std::floor(device))
            return {k, int32_t(device)};
    }
    return edge >= 0 ? TBufferEdge{0, 0} : TBufferEdge{first, edge};
}

} // namespace

void THtDocument::Draw(TCanvas* Canvas, const TRect& R)
{
    TEntryScope entry(this);
    {
        // Painting reads the values the animation thread moves under the same lock.
        std::lock_guard lock(Sc);
        if (Painting) {
            NeedRepaint = true;
            return;
        }
        // Styles changed from outside (a class set by hand, then Changed) are computed
        // before the paint, and a computed style that changed lays the page out again.
        if (fChanged) {
            fChanged = false;
            if (CalcStyle(Styles.get()))
                NeedRecalc = true;
        }
        TFlagScope painting(Painting);
        if (Surface->Paged())
            DoubleBuffered = false;
        DrawRect = R;
        if (NeedRecalc)
            Recalc();
        fChanged = false;
        DestCanvas = Canvas;
        PaintDocument();
    }
    entry.Close();
}

void THtDocument::Repaint()
{
    TEntryScope entry(this);
    {
        std::lock_guard lock(Sc);
        if (Painting) {
            NeedRepaint = true;
            return;
        }
        if (OnRepaint) {
            OnRepaint(this);
        } else {
            TFlagScope painting(Painting);
            PaintDocument();
        }
        NeedRepaint = false;
    }
    entry.Close();
}

bool THtDocument::ClipToDrawRect()
{
    const TSRect& C = Surface->ClipRect;
    const TRect clip = Rect(Rounded(C.Left), Rounded(C.Top), Rounded(C.Left + C.width), Rounded(C.Top + C.height));
    TRect common;
    if (!IntersectRect(common, clip, DrawRect))
        return false;
    Surface->SetClipRect(float(common.Left), float(common.Top), float(common.Right), float(common.Bottom));
    return true;
}

void THtDocument::PaintDocument()
{
    if (BeforePaint)
        BeforePaint(this);
    TSurface& S = *Surface;
    if (!DestCanvas && !S.Metafile())
        return;
    NeedRepaint = false;
    DocOffsetX = DrawRect.Left;
    DocOffsetY = DrawRect.Top;
    if (TempFlow)
        TempFlow->Reset(false);
    else
        TempFlow = std::make_unique<TFlow>(this);
    TempFlow->R = OuterRect;
    EnsureSelfFlow()->Reset(false);
    if (!S.Paged() && !InkBoundsValid)
        UpdateInkBounds();
    TransformsApplied = 0;

    // Whatever happens below, the surface leaves the buffer and drops its clip and its
    // offset: positions and hit tests between paints never depend on what was painted.
    const TOnExit finish([this, &S] {
        S.SetCanvas(EnableSelection ? DestCanvas : nullptr);
        S.ClipRect.width = -1;
        S.SetOffset(0, 0);
    });
    if (S.ClipRect.width < 0)
        S.SetClipRect(float(DrawRect.Left), float(DrawRect.Top), float(DrawRect.Right), float(DrawRect.Bottom));
    if (!ClipToDrawRect())
        return;
    // The clip in device pixels (whole ones after ClipToDrawRect).
    const TRect clip = Rect(Rounded(S.ClipRect.Left), Rounded(S.ClipRect.Top), Rounded(S.ClipRect.Left) +
                            Rounded(S.ClipRect.width), Rounded(S.ClipRect.Top) + Rounded(S.ClipRect.height));
    if (clip.Width() < 1 || clip.Height() < 1)
        return;
    S.SetOffset(0, 0);
    const float scale = S.ScaleFactor();
    S.ClipRect = {S.ClipRect.Left / scale, S.ClipRect.Top / scale, S.ClipRect.width / scale,
                  S.ClipRect.height / scale};
    CachedClipRect = S.ClipRect;
    // The view starts at DrawRect's corner, or at the canvas's where DrawRect starts
    // before it (a scrolled view).
    const TBufferEdge left = BufferEdge(std::max(DrawRect.Left, 0), clip.Left, scale);
    const TBufferEdge top = BufferEdge(std::max(DrawRect.Top, 0), clip.Top, scale);
    const int32_t w = clip.Right - left.Device;
    const int32_t h = clip.Bottom - top.Device;

    TCanvas* target = DestCanvas;
    if (DoubleBuffered) {
        // A buffer that holds the part is kept while it is no larger than the view (the
        // buffer of the last paint of the whole view serves the parts painted after it).
        const bool holds = B.width() >= w && B.height() >= h;
        const bool fits = B.width() <= std::max(w, DrawRect.Right - left.Device) &&
                          B.height() <= std::max(h, DrawRect.Bottom - top.Device);
        if (!holds || !fits) {
            S.SetCanvas(nullptr);
            BCanvas.reset();
            B = NewBitmapImage(w, h);
            BCanvas = std::make_unique<TCanvas>(&B);
        }
        target = BCanvas.get();
        const TElementBackground* background = fStyle->fBackground.get();
        if (background && background->Color != clNone && std::fabs(Opacity - 1.0f) < 0.0001f) {
            target->Fill(background->Color);
        } else {
            target->Fill(0);
            if (ParentDocument) {
                TRect host;
                if (!Control || !Control->GetBoundsRect(host))
                    host = Rect(0, 0, DrawRect.Width(), DrawRect.Height());
                PaintParentDocument(target, Rect(-host.Left - left.Device, -host.Top - top.Device,
                                                 host.Width() - left.Device, host.Height() - top.Device));
            }
        }
        S.SetCanvas(target);
    } else {
        S.SetCanvas(DestCanvas);
        if (ParentDocument && DestCanvas) {
            TRect host;
            if (!Control || !Control->GetBoundsRect(host))
                host = TRect();
            PaintParentDocument(DestCanvas, Rect(DrawRect.Left - host.Left, DrawRect.Top - host.Top,
                                                 DrawRect.Width(), DrawRect.Height()));
        }
    }
    if (!S.Paged() && DoubleBuffered && S.ClipRect.width > 0) {
        S.SetOffset(left.Doc, top.Doc);
        S.ClipRect.Left -= float(left.Doc);
        S.ClipRect.Top -= float(top.Doc);
        if (S.G)
            S.G->SetClip(TGPRectF{0, 0, B.width() / scale, B.height() / scale});
    }

    if (S.Paged()) {
        {
            // The page shows its own band of the document and nothing of the slices
            // above or below it that belong to the pages before and after.
            std::optional<TClipScope> band;
            if (S.G) {
                band.emplace(*S.G);
                const TRect R = PageBand();
                // Surface pixel i covers i - 0.5 to i + 0.5: the band's pixels exactly.
                S.G->SetClip(PixelRectF(R), CombineModeIntersect);
            }
            TPageLayers layers(S);
            Draw(target, TempFlow.get(), 0);
            layers.PlayOver();
        }
        // The running boxes stand on every page once, styled for that page (a page
        // counter in them counts on) and laid out again for what that gives them.
        for (TElement* running : std::vector<TElement*>(RunningElements)) {
            running->SetStyleCalculated(false);
            running->CalcStyle(Styles.get());
            NeedRecalc = false;
            if (TElement* container = running->Container) {
                TFlow flow(container);
                flow.R = container->InnerRect;
                flow.Reset(true);
                running->Calc(&flow);
            }
            running->ResetPrintedLines(); // all of it, on every page
            running->Draw(target, SelfFlow.get(), 0);
        }
    } else {
        // A pass may change the list (a style computed while painting): walk a copy.
        const std::vector<int32_t> passes(fZList.begin(), fZList.end());
        for (int32_t z : passes)
            Draw(target, TempFlow.get(), z);
    }

    S.SetCanvas(DestCanvas);
    if (DoubleBuffered && DestCanvas) {
        BCanvas->EndPaint();
        if (S.ClipRect.width >= 0)
            CopyToCanvas(*DestCanvas, B, left.Device, top.Device,
                         Bounds(left.Device, top.Device, B.width(), B.height()) == clip ? nullptr : &clip);
        else
            CopyToCanvas(*DestCanvas, B, DrawRect.Left, DrawRect.Top);
        CachedDrawRect = DrawRect;
    }
}

void THtDocument::PaintParentDocument(TCanvas* Target, const TRect& R)
{
    THtDocument& parent = *ParentDocument;
    const TRect savedRect = parent.DrawRect;
    TCanvas* const savedCanvas = parent.Surface->Canvas();
    parent.DoubleBuffered = false;
    const TOnExit restore([&parent, savedRect, savedCanvas] {
        parent.DrawRect = savedRect;
        parent.DoubleBuffered = true;
        parent.Surface->SetCanvas(savedCanvas);
    });
    parent.Draw(Target, R);
}

bool THtDocument::SavetoMetafile(const QString& MetaFileName)
{
    // A document never drawn has no size to record, and one being painted cannot paint
    // again: no picture, no file.
    if (DrawRect.IsEmpty() || Painting)
        return false;
    TGPMetafile meta(std::max(DrawRect.Right, 1), std::max(DrawRect.Bottom, 1));
    {
        const bool doubleBuffered = DoubleBuffered;
        const TOnExit restore([this, doubleBuffered] {
            Surface->SetMetafile(nullptr);
            DoubleBuffered = doubleBuffered;
        });
        Surface->SetMetafile(&meta);
        DoubleBuffered = false;
        ResetCache();
        Draw(DestCanvas, DrawRect);
    }
    const QByteArray data = meta.Data();
    if (data.isEmpty())
        return false;
    SaveAnsiToFile(data, MetaFileName);
    return true;
}
