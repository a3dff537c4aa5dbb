#pragma once

#include "html/engine/style/gradient.h"
#include "html/engine/style/measure.h"
#include "html/engine/style/style_enums.h"

class TCSSTokenSequence;

// box-reflect: where the reflection goes, its distance and its mask gradient.
struct TBoxReflect
{
    TCSSBoxReflect Position = brNone;
    TMeasure Offset;
    TGradient Gradient;

    void Decode(TCSSTokenSequence& TS, TElementStyle* Style);
    void Assign(const TBoxReflect& R);
};
