#pragma once

#include <cstdint>
#include <map>
#include <memory>

class TElement;
class TGPGraphics;
class TGPMetafile;
class TSurface;

// The screen paints a document once per z-index: floats after the blocks of the flow,
// positioned boxes after the floats. A page is painted in one walk (its page ends are
// found on the way), so the boxes the screen paints in a later pass are recorded into a
// layer of their own while the walk goes on, and the layers are played over the page in
// the screen's order when the walk ends.
class TPageLayers
{
public:
    // Layers of the page the surface records now (none when it records no page), which
    // the walk finds through Painting until they go.
    explicit TPageLayers(TSurface& S);
    ~TPageLayers();
    TPageLayers(const TPageLayers&) = delete;
    TPageLayers& operator=(const TPageLayers&) = delete;

    // The layer the screen paints E in, for a box the walk meets inside layer Current: a
    // positioned box 2, a float 1, above the layer it sits in; otherwise Current.
    static int32_t LayerOf(const TElement& E, int32_t Current);

    // The layers of the page this thread paints now; null outside paged painting.
    static TPageLayers* Painting();

    // Plays the layers over the page, lowest first, and drops them.
    void PlayOver();

    // While it lives, the surface draws into the layer of E (when that lies above the
    // layer drawn into now).
    class TScope
    {
    public:
        TScope(TPageLayers* Layers, const TElement& E);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TPageLayers* fLayers = nullptr;
        int32_t fPrevious = 0;
    };

private:
    struct TLayer
    {
        std::unique_ptr<TGPMetafile> Meta;
        std::unique_ptr<TGPGraphics> G; // records into Meta while the surface does not draw with it
    };

    // Makes layer Z the surface's graphics, in the state the current graphics has.
    void Enter(int32_t Z);

    TSurface& fSurface;
    TPageLayers* fOuter; // the page painted before this one started (a document in a page)
    TGPMetafile* fPage = nullptr;
    std::map<int32_t, TLayer> fLayers;
    int32_t fCurrent = 0;
    // The graphics the surface drew with before the current layer: the page's, or a
    // lower layer's (kept in that layer's G while it is not drawn into).
    std::unique_ptr<TGPGraphics> fPageGraphics;
};
