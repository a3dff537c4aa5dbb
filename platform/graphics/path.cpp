/*
 * Builds a QPainterPath figure by figure, with two flags beside it that Qt does not track. Lines,
 * arcs and curves enter through ContinueFigure, which either joins them to the open figure or
 * starts a new one. Whatever ends a figure without closing it goes through LeaveOpenFigure, so
 * AllFiguresClosed can answer without walking the path.
 */
#include "platform/graphics/path.h"

#include "platform/graphics/qt_convert.h"

#include <QPainterPath>

TGPGraphicsPath::TGPGraphicsPath(TFillMode fillMode) : fPath(std::make_unique<QPainterPath>())
{
    SetFillMode(fillMode);
}

TGPGraphicsPath::TGPGraphicsPath(const TGPGraphicsPath& other)
    : fPath(std::make_unique<QPainterPath>(*other.fPath)), fFigureOpen(other.fFigureOpen),
      fOpenFigureLeft(other.fOpenFigureLeft)
{
}

TGPGraphicsPath& TGPGraphicsPath::operator=(const TGPGraphicsPath& other)
{
    *fPath = *other.fPath;
    fFigureOpen = other.fFigureOpen;
    fOpenFigureLeft = other.fOpenFigureLeft;
    return *this;
}

TGPGraphicsPath::~TGPGraphicsPath() = default;

TFillMode TGPGraphicsPath::GetFillMode() const
{
    return fPath->fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}

void TGPGraphicsPath::SetFillMode(TFillMode mode)
{
    fPath->setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TGPGraphicsPath::Reset()
{
    // Assigning a fresh QPainterPath also resets the fill rule to odd-even, so the mode is carried
    // across.
    TFillMode mode = GetFillMode();
    *fPath = QPainterPath();
    SetFillMode(mode);
    fFigureOpen = false;
    fOpenFigureLeft = false;
}

void TGPGraphicsPath::StartFigure()
{
    // Adds nothing to the path; the cleared flag makes the next segment begin with a move.
    LeaveOpenFigure();
}

void TGPGraphicsPath::CloseFigure()
{
    if (fFigureOpen)
        fPath->closeSubpath();
    fFigureOpen = false;
}

void TGPGraphicsPath::LeaveOpenFigure()
{
    // Stays set until Reset or assignment: closing a later figure does not make up for an earlier
    // open one.
    if (fFigureOpen)
        fOpenFigureLeft = true;
    fFigureOpen = false;
}

void TGPGraphicsPath::ContinueFigure(float x, float y)
{
    if (fFigureOpen) {
        fPath->lineTo(x, y);
    } else {
        fPath->moveTo(x, y);
        fFigureOpen = true;
    }
}

void TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    ContinueFigure(x1, y1);
    fPath->lineTo(x2, y2);
}

void TGPGraphicsPath::AddArc(const TGPRectF& rect, float startAngle, float sweepAngle)
{
    // An empty rectangle leaves the current figure as it was, without even a joining line.
    if (rect.IsEmptyArea())
        return;
    QRectF r = QtRect(rect);
    QPointF start = ArcPoint(r, startAngle);
    // Brings the current point to the start of the arc first, so the connecting line in
    // AddClockwiseArc has practically no length.
    ContinueFigure(float(start.x()), float(start.y()));
    AddClockwiseArc(*fPath, r, startAngle, sweepAngle, true);
}

void TGPGraphicsPath::AddBezier(TGPPointF p1, TGPPointF p2, TGPPointF p3, TGPPointF p4)
{
    ContinueFigure(p1.X, p1.Y);
    fPath->cubicTo(p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}

void TGPGraphicsPath::AddRectangle(const TGPRectF& rect)
{
    LeaveOpenFigure();
    fPath->addRect(QtRect(rect));
}

void TGPGraphicsPath::AddEllipse(const TGPRectF& rect)
{
    LeaveOpenFigure();
    fPath->addEllipse(QtRect(rect));
}

void TGPGraphicsPath::Transform(const TGPMatrix& matrix)
{
    *fPath = QtTransform(matrix).map(*fPath);
}

TGPRectF TGPGraphicsPath::GetBounds() const
{
    return FromQtRect(fPath->boundingRect());
}

bool TGPGraphicsPath::IsVisible(float x, float y) const
{
    return fPath->contains(QPointF(x, y));
}

int32_t TGPGraphicsPath::GetPointCount() const
{
    // Counts Qt path elements: a cubic curve adds three, and a rectangle five, since its return to
    // the start is stored too.
    return int32_t(fPath->elementCount());
}
