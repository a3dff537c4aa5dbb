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

// Puts the image on the canvas at (X, Y), composed over what is there.
void CopyToCanvas(TCanvas& Canvas, const QImage& Image, int32_t X, int32_t Y)
{
    Canvas.AlphaBlend(X, Y, Image, 255);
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

    // Whatever happens below, the surface leaves the buffer and drops its clip.
    const TOnExit finish([this, &S] {
        S.SetCanvas(EnableSelection ? DestCanvas : nullptr);
        S.ClipRect.width = -1;
    });
    if (S.ClipRect.width < 0)
        S.SetClipRect(float(DrawRect.Left), float(DrawRect.Top), float(DrawRect.Right), float(DrawRect.Bottom));
    if (!ClipToDrawRect())
        return;
    const int32_t w = Rounded(S.ClipRect.width);
    const int32_t h = Rounded(S.ClipRect.height);
    if (w < 1 || h < 1)
        return;
    S.SetOffset(0, 0);
    const float scale = S.ScaleFactor();
    S.ClipRect = {S.ClipRect.Left / scale, S.ClipRect.Top / scale, S.ClipRect.width / scale,
                  S.ClipRect.height / scale};
    CachedClipRect = S.ClipRect;
    const int32_t clipLeft = Rounded(CachedClipRect.Left);
    const int32_t clipTop = Rounded(CachedClipRect.Top);

    TCanvas* target = DestCanvas;
    if (DoubleBuffered) {
        if (B.width() != w || B.height() != h) {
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
                PaintParentDocument(target, Rect(-host.Left - clipLeft, -host.Top - clipTop,
                                                 host.Width() - clipLeft, host.Height() - clipTop));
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
        S.SetOffset(clipLeft, clipTop);
        S.ClipRect.Left = 0;
        S.ClipRect.Top = 0;
        if (S.G)
            S.G->SetClip(TGPRectF{0, 0, w / scale, h / scale});
    }

    if (S.Paged()) {
        {
            // The page shows its own band of the document and nothing of the slices
            // above or below it that belong to the pages before and after.
            std::optional<TClipScope> band;
            if (S.G) {
                band.emplace(*S.G);
                const TRect R = PageBand();
                S.G->SetClip(TGPRectF{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())},
                             CombineModeIntersect);
            }
            TPageLayers layers(S);
            Draw(target, TempFlow.get(), 0);
            layers.PlayOver();
        }
        if (Page > 0)
            for (TElement* running : std::vector<TElement*>(RunningElements)) {
                running->SetStyleCalculated(false);
                running->CalcStyle(Styles.get());
                NeedRecalc = false;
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
            CopyToCanvas(*DestCanvas, B, clipLeft, clipTop);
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
