// Floats: a left float goes past the earlier left floats of its band, a right float
// against the right edge less the earlier right floats; clear moves a float below the
// earlier floats of its side or pushes the flow below it, and moves a block that does
// not float below the earlier floats of the sides it clears.
#include "html/engine/dom/element.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/layout_steps.h"
#include "html/markup/graphics/rect_helpers.h"

#include <algorithm>

namespace {

constexpr uint8_t ClearLeft = 1;
constexpr uint8_t ClearRight = 2;

// Closes the current line and continues the flow below the float.
void FlowBelow(const TElement* E, TFlow* Flow)
{
    Flow->NextLine(true, true, nullptr);
    Flow->Y = E->OuterRect.Top + E->CalcHeight;
    // The line the pen stands on starts where the pen does.
    Flow->GetLine(Flow->Line)->Y = Flow->Y;
}

// The top of a float laid out at the top of its flow's current line: a float that
// follows content on the line stays there when it fits beside that content (the line then
// makes room for it), else it goes below the line.
int32_t FloatTop(const TElement* E, const TFlow* Flow)
{
    const int32_t top = E->OuterRect.Top;
    if (Flow->IsLineStart() || top != Flow->Y || Flow->SpaceLeft(E->CalcHeight, E) >= E->CalcWidth)
        return top;
    return Flow->Y + Flow->GetLine(Flow->Line)->Height;
}

} // namespace

namespace layout {

void PlaceFloat(TElement* E, TFlow* Flow)
{
    TElement* C = E->Container;
    TRect& R = E->OuterRect;
    const uint8_t clear = E->Style()->Clear;
    int32_t top = FloatTop(E, Flow);
    if (E->Style()->Float == fLeft) {
        MoveRectTo(R, C->GetLeft(top, top + E->CalcHeight, E), top);
        if (clear & ClearRight)
            FlowBelow(E, Flow);
        if (clear & ClearLeft) {
            top = std::max(top, C->LeftFloatsBottom(E));
            MoveRectTo(R, 0, top);
        }
        return;
    }
    // The outer width holds the margins: the margin box ends at the right edge, less the
    // earlier right floats of its band.
    MoveRectTo(R, C->InnerWidth - E->CalcWidth - C->GetRight(top, top + E->CalcHeight, E), top);
    if (clear & ClearRight) {
        top = std::max(top, C->RightFloatsBottom(E));
        MoveRectTo(R, C->InnerWidth - E->CalcWidth, top);
    }
    if (clear & ClearLeft)
        FlowBelow(E, Flow);
}

void ClearFloats(TElement* E, TFlow* Flow, int32_t MarginAbove)
{
    const uint8_t clear = E->Style()->Clear;
    if (!(clear & (ClearLeft | ClearRight)))
        return;
    const TElement* C = E->Container;
    int32_t bottom = 0;
    if (clear & ClearLeft)
        bottom = std::max(bottom, C->LeftFloatsBottom(E));
    if (clear & ClearRight)
        bottom = std::max(bottom, C->RightFloatsBottom(E));
    // The margin above the border box fills what it can of the gap; a margin that
    // already reaches below the floats leaves the box where it was.
    const int32_t top = bottom - MarginAbove;
    if (top <= Flow->Y)
        return;
    // The gap is an empty line of its own, so that painting replays the flow unchanged.
    Flow->GetLine(Flow->Line)->Height = top - Flow->Y;
    Flow->NextLine(true, true, E);
}

} // namespace layout
