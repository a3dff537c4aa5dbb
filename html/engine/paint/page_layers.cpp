/*
 * Splits the drawing of one page walk over metafile layers by swapping the graphics the surface
 * holds. A TScope around a box asks LayerOf for its layer, has Enter switch to it and, when it
 * ends, has Enter switch back. Graphics not drawn with wait in fPageGraphics or in their layer.
 * PlayOver has to come after the scopes have closed, as it does nothing while a layer is current.
 */
#include "html/engine/paint/page_layers.h"

#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/region.h"

#include <algorithm>
#include <utility>

namespace {

thread_local TPageLayers* PaintedPage = nullptr;

} // namespace

TPageLayers::TPageLayers(TSurface& S) : fSurface(S), fOuter(PaintedPage), fPage(S.Paged() ? S.Metafile() : nullptr)
{
    PaintedPage = this;
}

TPageLayers::~TPageLayers()
{
    PaintedPage = fOuter;
    // A walk broken off leaves the page's graphics where it was found.
    if (fCurrent != 0 && fPageGraphics)
        fSurface.G = std::move(fPageGraphics);
}

TPageLayers* TPageLayers::Painting()
{
    return PaintedPage;
}

int32_t TPageLayers::LayerOf(const TElement& E, int32_t Current)
{
    const TElementStyle* S = E.Style();
    if (!S)
        return Current;
    int32_t layer = 0;
    if (S->Position() == epAbsolute || S->Position() == epFixed)
        layer = 2;
    else if (S->Float == fLeft || S->Float == fRight)
        layer = 1;
    // A box never drops below the layer around it: a float (1) inside a positioned box (2) gives
    // max(1, 2) = 2.
    return std::max(layer, Current);
}

void TPageLayers::Enter(int32_t Z)
{
    // A reference into the map stays valid when fLayers[Z] below inserts a new layer, so the state
    // can still be read through it.
    std::unique_ptr<TGPGraphics>& left = fCurrent == 0 ? fPageGraphics : fLayers[fCurrent].G;
    left = std::move(fSurface.G);
    fCurrent = Z;
    if (Z == 0) {
        // The page's graphics comes back with the state it was left in, so nothing is copied.
        fSurface.G = std::move(fPageGraphics);
        return;
    }
    TLayer& layer = fLayers[Z];
    if (!layer.Meta) {
        layer.Meta = std::make_unique<TGPMetafile>(fPage->GetWidth(), fPage->GetHeight());
        layer.G = std::make_unique<TGPGraphics>(*layer.Meta);
    }
    fSurface.G = std::move(layer.G);
    // The layer draws as the graphics it takes over would: same transform, clip and modes.
    TGPGraphics& G = *fSurface.G;
    G.SetSmoothingMode(left->GetSmoothingMode());
    G.SetCompositingMode(left->GetCompositingMode());
    G.SetTransform(left->GetTransform());
    G.SetClip(left->GetClip(), CombineModeReplace);
}

void TPageLayers::PlayOver()
{
    if (fLayers.empty() || fCurrent != 0 || !fSurface.G)
        return;
    TGPGraphics& page = *fSurface.G;
    // The layers recorded their transforms and clips whole: they play untransformed.
    page.ResetTransform();
    // The map runs by ascending key, so layer 2 covers layer 1.
    for (auto& [z, layer] : fLayers) {
        layer.G.reset(); // ends the recording
        page.DrawImage(*layer.Meta, TGPRectF{0, 0, float(layer.Meta->GetWidth()), float(layer.Meta->GetHeight())});
    }
    fSurface.UpdateTransform();
    fLayers.clear();
}

TPageLayers::TScope::TScope(TPageLayers* Layers, const TElement& E)
{
    if (!Layers || !Layers->fPage || !Layers->fSurface.G)
        return;
    const int32_t layer = LayerOf(E, Layers->fCurrent);
    if (layer == Layers->fCurrent)
        return;
    fLayers = Layers;
    fPrevious = Layers->fCurrent;
    Layers->Enter(layer);
}

TPageLayers::TScope::~TScope()
{
    if (fLayers)
        fLayers->Enter(fPrevious);
}
