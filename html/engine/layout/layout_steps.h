#pragma once

// Steps shared by the layout files (block, inline, float and positioned layout).

#include "html/engine/dom/element.h"

#include <cstdint>

class TFlow;

namespace layout {

inline int32_t Px(const TMeasure& m)
{
    return m.MeasureToPixels();
}

// A run of character data: the element with the empty tag.
inline bool IsTextRun(const TElement* E)
{
    return E->Tag().isEmpty();
}

inline bool IsFloat(const TElementStyle* S)
{
    return S && (S->Float == fLeft || S->Float == fRight);
}

inline bool IsAbsoluteOrFixed(const TElementStyle* S)
{
    return S && (S->Position() == epAbsolute || S->Position() == epFixed);
}

// Whether some container on the chain up from E (E included) has floating children:
// without one no float reaches into E's content box.
inline bool FloatsOnContainerChain(const TElement* E)
{
    for (const TElement* c = E; c; c = c->Container == c ? nullptr : c->Container)
        if (c->Flags[efHasFloatElements])
            return true;
    return false;
}

inline bool FollowsViewport(const TMeasure& M)
{
    return M.fMUnit == muVW || M.fMUnit == muVH;
}

// Whether the lengths of S that layout reads come out the same at any width of the
// container and of the viewport: none follows the viewport, and only the width and
// height (which layout reads afresh where it reads them at all) and the font size and
// line height (shares of the font's) are shares.
bool SteadyLengths(const TElementStyle& S);

// How far position relative moves a box from where the flow put it: by left and top, and
// back by right and bottom where left and top are auto (left and top win over them).
inline TPoint RelativeShift(const TElementStyle& S)
{
    const int32_t x = !S.Left().GetMeasureAuto() ? Px(S.Left()) : !S.Right().GetMeasureAuto() ? -Px(S.Right()) : 0;
    const int32_t y = !S.Top().GetMeasureAuto() ? Px(S.Top()) : !S.Bottom().GetMeasureAuto() ? -Px(S.Bottom()) : 0;
    return {x, y};
}

// Gives the outer box the size CalcWidth x CalcHeight, keeping its top-left corner.
inline void SizeOuterRect(TElement* E)
{
    E->OuterRect.Right = E->OuterRect.Left + E->CalcWidth;
    E->OuterRect.Bottom = E->OuterRect.Top + E->CalcHeight;
}

// Whether a line of Block's flow may break just before Item (a text run or an inline
// box): not inside text that does not wrap (nowrap, pre), where the item stays on the
// line and overflows it.
bool MayBreakBefore(const TElement* Item, const TElement* Block);

// Lays a ::before or ::after element out in its container's own flow.
void LayoutPseudo(TElement* Pseudo);

// Places a left or right float, its size final, and applies its clear.
void PlaceFloat(TElement* E, TFlow* Flow);

// Moves the pen of an in-flow block that clears floats down, at the start of a line, so
// that its border box (MarginAbove below the pen) starts below the earlier floats of
// its container on the sides it clears.
void ClearFloats(TElement* E, TFlow* Flow, int32_t MarginAbove);

// Lets the document's body element reach an absolute box: its content grows to the
// box's document right and bottom edges.
void EnlargeBody(const TElement* E);

} // namespace layout
