#pragma once

#include "platform/runtime/geometry.h"

class QWidget;
class TElement;

// The screen point at which Control shows the title hint of Element, whose
// AbsolutePosition in Control's client coordinates is P: below the element's first line
// box when the element lies in the upper half of the screen, at its top otherwise, at
// the box's horizontal centre; never left of X = 100 nor above Y = 0.
void CalcHintPos(const QWidget* Control, TElement* Element, TPoint P, TPoint& Result);
