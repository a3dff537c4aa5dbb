/*
 * Calculates affine transforms by loading the six stored numbers into a QTransform, letting Qt do
 * the work and storing the result back. Translate, Scale, Rotate and Multiply share Combine, which
 * settles the multiplication order. No Qt object is kept between calls, so M is the whole state.
 */
#include "platform/graphics/matrix.h"

#include "platform/graphics/qt_convert.h"

#include <QTransform>

namespace {

void Combine(TGPMatrix& m, const QTransform& op, TMatrixOrder order)
{
    QTransform current = QtTransform(m);
    // With row vectors the left operand acts first. On a scale by 2, prepending a translation by
    // 10 maps x = 1 to 22; appending it gives 12.
    m = FromQtTransform(order == MatrixOrderPrepend ? op * current : current * op);
}

} // namespace

TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : M{m11, m12, m21, m22, dx, dy}
{
}

void TGPMatrix::Reset()
{
    *this = TGPMatrix();
}

void TGPMatrix::Translate(float offsetX, float offsetY, TMatrixOrder order)
{
    Combine(*this, QTransform::fromTranslate(offsetX, offsetY), order);
}

void TGPMatrix::Scale(float scaleX, float scaleY, TMatrixOrder order)
{
    Combine(*this, QTransform::fromScale(scaleX, scaleY), order);
}

void TGPMatrix::Rotate(float angle, TMatrixOrder order)
{
    Combine(*this, QTransform().rotate(angle), order);
}

void TGPMatrix::Multiply(const TGPMatrix& other, TMatrixOrder order)
{
    Combine(*this, QtTransform(other), order);
}

TGPStatus TGPMatrix::Invert()
{
    bool invertible = false;
    // Qt returns the identity for a singular matrix, so the flag must be tested before anything is
    // overwritten.
    QTransform inverse = QtTransform(*this).inverted(&invertible);
    if (!invertible)
        return TGPStatus::InvalidParameter;
    *this = FromQtTransform(inverse);
    return TGPStatus::Ok;
}

bool TGPMatrix::IsIdentity() const
{
    return QtTransform(*this).isIdentity();
}

bool TGPMatrix::IsInvertible() const
{
    return QtTransform(*this).isInvertible();
}

void TGPMatrix::GetElements(float elements[6]) const
{
    for (int i = 0; i < 6; ++i)
        elements[i] = float(M[i]);
}

TGPPointF TGPMatrix::TransformPoint(TGPPointF p) const
{
    QPointF q = QtTransform(*this).map(QPointF(p.X, p.Y));
    return {float(q.x()), float(q.y())};
}
