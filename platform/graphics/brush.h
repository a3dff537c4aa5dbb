#pragma once

#include "platform/graphics/gp_types.h"
#include "platform/graphics/image.h"
#include "platform/graphics/matrix.h"

#include <memory>
#include <vector>

// Brushes fill shapes and text: a solid colour, a tiled image, or a linear gradient.
class TGPBrush
{
public:
    virtual ~TGPBrush() = default;
    TBrushType GetType() const { return fType; }
    TGPStatus GetLastStatus() const { return fStatus; }

protected:
    explicit TGPBrush(TBrushType type) : fType(type) {}
    TGPBrush(const TGPBrush&) = default;
    TGPBrush& operator=(const TGPBrush&) = default;

    TBrushType fType;
    TGPStatus fStatus = TGPStatus::Ok;
};

class TGPSolidBrush : public TGPBrush
{
public:
    explicit TGPSolidBrush(TGPColor color) : TGPBrush(BrushTypeSolidColor), fColor(color) {}
    TGPSolidBrush(const TGPSolidBrush&) = default;
    TGPSolidBrush& operator=(const TGPSolidBrush&) = default;

    TGPColor GetColor() const { return fColor; }
    void SetColor(TGPColor color) { fColor = color; }

private:
    TGPColor fColor;
};

// An image repeated over the plane. The brush keeps its own copy of the image, placed
// by the brush transform (image pixel (0, 0) at the transformed origin).
class TGPTextureBrush : public TGPBrush
{
public:
    explicit TGPTextureBrush(const TGPImage& image, TWrapMode wrapMode = WrapModeTile);

    const QImage& Texture() const { return fTexture; }
    TWrapMode GetWrapMode() const { return fWrapMode; }
    void SetWrapMode(TWrapMode mode) { fWrapMode = mode; }

    const TGPMatrix& GetTransform() const { return fTransform; }
    void SetTransform(const TGPMatrix& matrix) { fTransform = matrix; }
    void ResetTransform() { fTransform.Reset(); }
    void TranslateTransform(float dx, float dy, TMatrixOrder order = MatrixOrderPrepend)
    {
        fTransform.Translate(dx, dy, order);
    }
    void ScaleTransform(float sx, float sy, TMatrixOrder order = MatrixOrderPrepend)
    {
        fTransform.Scale(sx, sy, order);
    }

private:
    QImage fTexture;
    TWrapMode fWrapMode;
    TGPMatrix fTransform;
};

// A linear gradient between two points. Beyond its ends the gradient repeats (tile,
// the default), mirrors (the flip modes) or keeps the end colours (clamp).
class TGPLinearGradientBrush : public TGPBrush
{
public:
    struct TStop
    {
        float Position; // 0..1 along the gradient
        TGPColor Color;
    };

    TGPLinearGradientBrush(TGPPointF point1, TGPPointF point2, TGPColor color1, TGPColor color2);
    // Horizontal: left edge to right edge; vertical: top edge to bottom edge.
    TGPLinearGradientBrush(const TGPRectF& rect, TGPColor color1, TGPColor color2,
                           TLinearGradientMode mode);

    // Replaces the colours by count stops. Positions must rise from 0 to 1; colours
    // before the first and after the last stop are the end colours. TGPStatus::InvalidParameter
    // (and no change) for fewer than two stops or falling positions.
    TGPStatus SetInterpolationColors(const TGPColor* colors, const float* positions, int32_t count);

    const std::vector<TStop>& Stops() const { return fStops; }
    TGPPointF StartPoint() const { return fStart; }
    TGPPointF EndPoint() const { return fEnd; }
    TWrapMode GetWrapMode() const { return fWrapMode; }
    void SetWrapMode(TWrapMode mode) { fWrapMode = mode; }

private:
    TGPPointF fStart;
    TGPPointF fEnd;
    std::vector<TStop> fStops;
    TWrapMode fWrapMode = WrapModeTile;
};
