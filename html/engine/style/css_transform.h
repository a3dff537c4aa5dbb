#pragma once

#include "html/engine/style/measure.h"
#include "html/engine/style/style_enums.h"
#include "platform/runtime/geometry.h"

#include <cstdint>
#include <vector>

class TCSSTokenSequence;

struct TTransformItem
{
    TTransformType TransformType = ttNone;
    std::vector<TMeasure> Values;
};

// The CSS transform: one translation or rotation (TX, TY, TZ, TR with TranslateType
// telling which), a scale and a matrix.
struct TTransform
{
    TTransformItem Rotate, Scale, Matrix;
    TMeasure TX, TY, TZ, TR;
    TTransformType TranslateType = ttNone;
    TElementStyle* Style = nullptr;
    int32_t SaveDX = 0; // kept by the painter while the transform is applied
    int32_t SaveDY = 0;

    // Reads the transform functions from the current token to the end of TS.
    void Decode(TCSSTokenSequence& TS);
    float X(float ax) const;
    float Y(float ay) const;
    TRect R(const TRect& AR) const;
    bool Same(const TTransform& T) const;
    // Copies everything; the lengths keep belonging to this transform's style.
    void Assign(const TTransform& T);
    void BindTo(TElementStyle* AStyle);
};
