#pragma once

#include "platform/runtime/geometry.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gp_types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>

class TCanvas;
class TFontCache;
class TGPFont;
class TGPGraphics;
class TGPMetafile;
class TGPPen;
class TGPSolidBrush;
class TGPStringFormat;
class THtPages;
class THtmlFont;

TGPRectF SRectToGPRectF(const TSRect& R);

// The drawing context of a document: a graphics object on a canvas (screen painting)
// or on the picture of the current page (paged output), with the scale factor and
// rotation applied to all drawing, a clip rectangle for visibility tests, a drawing
// offset, shared pens and brushes by ARGB colour, the font cache, one string format
// for all text, and in paged mode the pages being recorded.
class TSurface
{
public:
    TSurface();
    ~TSurface();
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    // The canvas drawn on; null once it is freed (a document keeps the canvas of its last
    // paint, which its host frees when the paint ends).
    TCanvas* Canvas() const { return fCanvas.get(); }
    void SetCanvas(TCanvas* Value);
    // Drawing goes to the metafile while one is set; null returns it to the canvas.
    TGPMetafile* Metafile() const { return fMetafile; }
    void SetMetafile(TGPMetafile* Value);
    // The graphics' transform is always the scale and then the rotation of these two
    // values; writing either builds it again (so writes never compound).
    float ScaleFactor() const { return fScaleFactor; }
    void SetScaleFactor(float Value);
    float Rotation() const { return fRotation; }
    void SetRotation(float Value);
    bool Paged() const { return fPaged; }

    // Sets the graphics' transform to the surface's scale and rotation alone, dropping
    // any translation or rotation that drawing code added.
    void UpdateTransform();

    int32_t Scale(float x) const; // x times the scale factor, halves to even
    void SetClipRect(float x1, float y1, float x2, float y2);
    void SetOffset(int32_t dx, int32_t dy);
    bool InView(const TSRect& R) const;

    // Shared by every caller and never freed by them; whoever changes one gives it back
    // as it was (TRestoreOnExit).
    TGPPen* GetPen(uint32_t Color);
    TGPSolidBrush* GetBrush(uint32_t Color);

    void DrawText(const QString& Text, const TSRect& R, THtmlFont* Font, bool RTL);
    float TextWidth(const QString& s, THtmlFont* Font);
    // The width of s in a drawing-layer font (what TextWidth measures).
    float TextWidth(const QString& s, const TGPFont& Font);
    // A rounded frame whose straight edges fall on pixel centres.
    void DrawSimpleRoundRect(const TGPRectF& Rect, float radius, const TGPPen& Pen);

    void StartPaging(int32_t PageWidthMM, int32_t PageHeightMM);
    void NewPage();
    // Raises Exception "No graphics created" without a graphics object.
    void CheckStringFormat();

    int32_t DPI = 96;
    std::unique_ptr<TGPGraphics> G;
    std::unique_ptr<TGPStringFormat> SF;
    TSRect ClipRect{0, 0, -1, 0}; // a negative width: no clip
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    float ScreenScale = 1;
    std::unique_ptr<TFontCache> FontCache;
    std::unique_ptr<THtPages> Pages;

private:
    void MakeGraphics();

    TWeakCanvas fCanvas;
    float fScaleFactor = 1;
    float fRotation = 0;
    TGPMetafile* fMetafile = nullptr;
    bool fPaged = false;
    std::unordered_map<uint32_t, std::unique_ptr<TGPPen>> PenCache;
    std::unordered_map<uint32_t, std::unique_ptr<TGPSolidBrush>> BrushCache;
};
