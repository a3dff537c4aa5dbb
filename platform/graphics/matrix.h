#pragma once

#include "platform/graphics/gp_types.h"

// A 3x2 affine matrix for points taken as row vectors: (x, y) maps to
// (x*M11 + y*M21 + DX, x*M12 + y*M22 + DY). Prepending an operation multiplies it on
// the left, so it acts on points before the existing transform.
class TGPMatrix
{
public:
    TGPMatrix() = default;
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);

    void Reset();
    void Translate(float offsetX, float offsetY, TMatrixOrder order = MatrixOrderPrepend);
    void Scale(float scaleX, float scaleY, TMatrixOrder order = MatrixOrderPrepend);
    // Degrees, clockwise on a y-down surface.
    void Rotate(float angle, TMatrixOrder order = MatrixOrderPrepend);
    void Multiply(const TGPMatrix& other, TMatrixOrder order = MatrixOrderPrepend);
    TGPStatus Invert(); // TGPStatus::InvalidParameter (and unchanged) when singular

    bool IsIdentity() const;
    bool IsInvertible() const;
    // M11, M12, M21, M22, DX, DY.
    void GetElements(float elements[6]) const;
    TGPPointF TransformPoint(TGPPointF p) const;

    friend bool operator==(const TGPMatrix&, const TGPMatrix&) = default;

    double M[6] = {1, 0, 0, 1, 0, 0};
};
