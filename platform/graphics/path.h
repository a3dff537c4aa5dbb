#pragma once

#include "platform/graphics/gp_types.h"
#include "platform/graphics/matrix.h"

#include <memory>

class QPainterPath;

// A path of figures. Lines, arcs and curves added in a row join into one open figure
// (each starts with a line from the figure's current end); StartFigure begins a new one
// and CloseFigure closes the current one. Rectangles and ellipses are closed figures
// of their own. Arcs use degrees clockwise, measured to the point on the ellipse.
class TGPGraphicsPath
{
public:
    explicit TGPGraphicsPath(TFillMode fillMode = FillModeAlternate);
    TGPGraphicsPath(const TGPGraphicsPath& other);
    TGPGraphicsPath& operator=(const TGPGraphicsPath& other);
    ~TGPGraphicsPath();

    TFillMode GetFillMode() const;
    void SetFillMode(TFillMode mode);
    void Reset();
    void StartFigure();
    void CloseFigure();

    void AddLine(float x1, float y1, float x2, float y2);
    void AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
    {
        AddArc({x, y, width, height}, startAngle, sweepAngle);
    }
    void AddBezier(TGPPointF p1, TGPPointF p2, TGPPointF p3, TGPPointF p4);
    void AddRectangle(const TGPRectF& rect);
    void AddEllipse(const TGPRectF& rect);

    void Transform(const TGPMatrix& matrix);
    TGPRectF GetBounds() const;
    // Whether the point lies in the area filled under the path's fill mode.
    bool IsVisible(float x, float y) const;
    int32_t GetPointCount() const;
    // No figure was left open (inset pens keep to the inside of closed figures only).
    bool AllFiguresClosed() const { return !fFigureOpen && !fOpenFigureLeft; }

    const QPainterPath& QtPath() const { return *fPath; }

private:
    void ContinueFigure(float x, float y);
    void LeaveOpenFigure();

    std::unique_ptr<QPainterPath> fPath;
    bool fFigureOpen = false;
    bool fOpenFigureLeft = false;
};
