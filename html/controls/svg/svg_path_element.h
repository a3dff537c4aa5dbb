#pragma once

#include "html/controls/svg/svg_base_element.h"
#include "platform/graphics/gp_types.h"

#include <memory>

class TGPGraphicsPath;
class TGPPen;
class TGPSolidBrush;

// path: the figures of its d attribute, filled (winding rule) and outlined.
//
// BasePath holds the figures in user units. The first drawing after each d copies it,
// scaled by the container's ratios; from then on the copy is only moved by the change
// of the element's surface position, and its bounds measured again after each move.
// A change of the ratios (a resized svg) makes the copy afresh. Brush and pen are made
// at the first drawing that needs them and kept; they take the style's colours at each
// restyle and each drawing (so that a transition of the opacity shows).
class TSVGPathElement : public TSVGBaseElement
{
public:
    static THtmlNodeClass NodeClass();
    TSVGPathElement();
    ~TSVGPathElement() override;

    void DrawInline(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    bool CalcStyle(THtStyleSheet* Styles) override;
    bool InView() const override;
    // Whether the document point lies in the filled area of the drawn path (the stroke
    // is not tested); a path not drawn since its d was set hits nothing.
    bool HitTest(int32_t X, int32_t Y, bool SelfOnly) override;

    // Builds BasePath anew from path data and drops the drawn copy.
    void ParsePath(const QString& APath);

    std::unique_ptr<TGPGraphicsPath> BasePath;
    std::unique_ptr<TGPGraphicsPath> Path;
    int32_t CurrentX = 0; // the surface offset Path has been moved by
    int32_t CurrentY = 0;
    bool Translated = false;
    TGPRectF PathRect; // the bounds of Path as last measured
    std::unique_ptr<TGPSolidBrush> B;
    std::unique_ptr<TGPPen> P;

private:
    // The rectangle PathRect takes at the element's current surface position.
    TSRect PlacedRect() const;
    void Recolor();

    double fPathXRatio = 1; // the ratios Path was scaled by
    double fPathYRatio = 1;
};
