#pragma once

#include "platform/graphics/gp_types.h"

// A pen: ARGB colour, float width in world units (0 draws one device pixel), dash
// style, alignment, line join and caps. New pens have flat caps and miter joins.
// Pens are plain values, so a shared pen can be saved and given back by assignment
// (see TRestoreOnExit).
class TGPPen
{
public:
    explicit TGPPen(TGPColor color, float width = 1.0f) : fColor(color), fWidth(width) {}

    TGPColor GetColor() const { return fColor; }
    void SetColor(TGPColor color) { fColor = color; }
    float GetWidth() const { return fWidth; }
    void SetWidth(float width) { fWidth = width; }
    TDashStyle GetDashStyle() const { return fDashStyle; }
    void SetDashStyle(TDashStyle style) { fDashStyle = style; }
    TPenAlignment GetAlignment() const { return fAlignment; }
    void SetAlignment(TPenAlignment alignment) { fAlignment = alignment; }
    TLineJoin GetLineJoin() const { return fLineJoin; }
    void SetLineJoin(TLineJoin join) { fLineJoin = join; }
    TLineCap GetStartCap() const { return fStartCap; }
    TLineCap GetEndCap() const { return fEndCap; }
    // One cap style is drawn for both ends: the start cap.
    void SetLineCap(TLineCap startCap, TLineCap endCap, TLineCap /*dashCap*/)
    {
        fStartCap = startCap;
        fEndCap = endCap;
    }

    friend bool operator==(const TGPPen&, const TGPPen&) = default;

private:
    TGPColor fColor;
    float fWidth;
    TDashStyle fDashStyle = DashStyleSolid;
    TPenAlignment fAlignment = PenAlignmentCenter;
    TLineJoin fLineJoin = LineJoinMiter;
    TLineCap fStartCap = LineCapFlat;
    TLineCap fEndCap = LineCapFlat;
};

// Pens and brushes cached by the drawing surface are shared by every caller. Code that
// changes one for a while keeps a TRestoreOnExit, which gives the object back exactly
// as it was when the scope ends, also when an exception passes.
template <class T>
class TRestoreOnExit
{
public:
    explicit TRestoreOnExit(T& object) : fObject(object), fSaved(object) {}
    ~TRestoreOnExit() { fObject = fSaved; }
    TRestoreOnExit(const TRestoreOnExit&) = delete;
    TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
    T& fObject;
    T fSaved;
};
