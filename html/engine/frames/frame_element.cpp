/*
 * Fits a block into its parent frame set, which holds the sizes. Layout asks the set for the
 * frame's width, height and left edge, and a drag reports the new user size back to it. Without a
 * frame set as parent, the calls fall through to the base class.
 */
#include "html/engine/frames/frame_element.h"

#include "html/engine/document/document.h"
#include "html/engine/frames/frame_set_element.h"
#include "html/engine/layout/flow.h"
#include "html/markup/graphics/rect_helpers.h"

THtmlNodeClass TFrameElement::NodeClass()
{
    return NodeClassOf<TFrameElement>("TFrameElement");
}

TFrameSetElement* TFrameElement::FrameSet() const
{
    return dynamic_cast<TFrameSetElement*>(Parent());
}

void TFrameElement::CalcBlock(TFlow* Flow)
{
    TElement::CalcBlock(Flow);
    const TFrameSetElement* set = FrameSet();
    if (!set || set->IsRows)
        return; // rows are stacked by the block flow
    // With sizes 200, 300 and 100 the third column goes to left 500. The inner rectangles and the
    // flow's own copy have to follow the move.
    MoveRectTo(OuterRect, set->FrameLeft(this), 0);
    CalcRects();
    if (SelfFlow)
        SelfFlow->R = InnerRect;
}

bool TFrameElement::FixedWidth(int32_t& W)
{
    const TFrameSetElement* set = FrameSet();
    if (!set)
        return TElement::FixedWidth(W);
    W = set->IsRows ? set->InnerWidth : set->FrameSize(this);
    return true;
}

bool TFrameElement::FixedHeight(int32_t& H)
{
    const TFrameSetElement* set = FrameSet();
    if (!set)
        return TElement::FixedHeight(H);
    H = set->IsRows ? set->FrameSize(this) : set->InnerHeight;
    return true;
}

void TFrameElement::ParseAttribute(const QString& Name, const QString& Value)
{
    if (Name == u"src")
        SetContent(Value);
    else
        TElement::ParseAttribute(Name, Value);
}

bool TFrameElement::CalcStyle(THtStyleSheet* Styles)
{
    const bool changed = TElement::CalcStyle(Styles);
    // Set after the cascade, so it replaces whatever resize the styles gave.
    if (const TFrameSetElement* set = FrameSet(); set && fStyle)
        fStyle->Resize = set->IsRows ? erVertical : erHorizontal;
    return changed;
}

bool TFrameElement::MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex)
{
    const int32_t width = Rare().FUserWidth;
    const int32_t height = Rare().FUserHeight;
    THtDocument* doc = Document();
    // A mouse handler may free this frame, so the check after the call uses locals only.
    const uint32_t generation = doc ? doc->TreeGeneration() : 0;
    const bool result = TElement::MouseMove(X, Y, State, Handled, ZIndex);
    if (doc && doc->TreeGeneration() != generation)
        return result; // a handler replaced the tree, this frame with it
    // In rows of 100 and 200, dragging the first to 150 leaves 150 for the second.
    if (Rare().FUserWidth != width || Rare().FUserHeight != height)
        if (TFrameSetElement* set = FrameSet())
            set->UpdateSize(this, Rare().FUserWidth, Rare().FUserHeight);
    return result;
}
