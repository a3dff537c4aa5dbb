#pragma once

// CSS transitions: a computed value that changed since the previous computation moves
// from its old to its new value over the time its transition declares, run by the
// document's animation list. TElementStyle::ApplyTransitions offers every animatable
// value to the two starters below.

#include "html/markup/css/animation.h"

#include <QString>
#include <cstdint>

class TElementStyle;
struct TMeasure;

// How one animatable value moves and what its steps change. A number of -1 stands for
// "none" (an auto length); StartIfNone and EndIfNone replace it at either end.
struct TTransitionTarget
{
    QString Name;             // the property name the transition is declared under
    bool NeedRecalc = false;  // a step needs new layout
    bool ChangeStyle = false; // a step needs the element restyled
    float StartIfNone = -1;
    float EndIfNone = -1;
};

// A number at V (already holding the new value) that was Old: starts a TAnimatedFloat
// under the transition of Target.Name, else the one declared for "all". Writes go
// through Setter when it is set, else into V. A move of 0.01 or less writes Old back
// and starts nothing.
void AddFloatTransition(TElementStyle& S, const TTransitionTarget& Target, float* V, float Old,
                        const TFloatSetter& Setter = {});
// A length that was Old, as a number in its own unit (-1 while auto). Steps write the
// number and clear the auto flag; the number -1 makes the length auto again.
void AddMeasureTransition(TElementStyle& S, const TTransitionTarget& Target, TMeasure& M, const TMeasure& Old);
// A colour at V that was Old: only a transition declared under exactly Target.Name
// applies. When that transition already heads for the new colour, Old is written back
// and the running animation goes on.
void AddColorTransition(TElementStyle& S, const TTransitionTarget& Target, uint32_t* V, uint32_t Old,
                        const TColorSetter& Setter = {});
