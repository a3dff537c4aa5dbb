// The frames of a frame set: their indexes, sizes and places, and the edge a drag moves.
#include "html/engine/frames/frame_set_element.h"

#include <algorithm>
#include <limits>

THtmlNodeClass TFrameSetElement::NodeClass()
{
    return NodeClassOf<TFrameSetElement>("TFrameSetElement");
}

int32_t TFrameSetElement::FrameIndex(const TElement* Frame) const
{
    int32_t index = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TElement* child = Element(i);
        if (!dynamic_cast<const TFrameElement*>(child))
            continue;
        if (child == Frame)
            return index;
        ++index;
    }
    return -1;
}

int32_t TFrameSetElement::FrameSize(const TElement* Frame) const
{
    const int32_t i = FrameIndex(Frame);
    return i >= 0 && i < int32_t(Sizes.size()) ? Sizes[i] : 0;
}

int32_t TFrameSetElement::FrameLeft(const TElement* E) const
{
    const int32_t index = FrameIndex(E);
    int64_t left = 0;
    for (int32_t i = 0; i < index && i < int32_t(Sizes.size()); ++i)
        left += Sizes[i];
    return int32_t(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
}

int32_t TFrameSetElement::FrameCount() const
{
    int32_t frames = 0;
    for (int32_t i = 0; i < Count(); ++i)
        frames += dynamic_cast<const TFrameElement*>(Element(i)) != nullptr;
    return frames;
}

void TFrameSetElement::UpdateSize(const TElement* E, int32_t W, int32_t H)
{
    const int32_t i = FrameIndex(E);
    const int32_t size = IsRows ? H : W;
    // The last frame has no edge to move: no frame follows it.
    if (i < 0 || size == 0 || i + 1 >= FrameCount() || i + 1 >= int32_t(Sizes.size()))
        return;
    // The two frames share what they had, so the edge stays between the top (left) of
    // this frame and the bottom (right) of the next one.
    const int64_t both = int64_t(Sizes[i]) + Sizes[i + 1];
    const int64_t mine = std::clamp<int64_t>(size, 0, both);
    Sizes[i] = int32_t(mine);
    Sizes[i + 1] = int32_t(both - mine);
}

void TFrameSetElement::ParseAttribute(const QString& Name, const QString& Value)
{
    if (Name == u"rows")
        ParseFrameSizes(Value, true);
    else if (Name == u"cols")
        ParseFrameSizes(Value, false);
    else
        TFrameElement::ParseAttribute(Name, Value);
}

void TFrameSetElement::CalcInnerElements()
{
    if (Sizes.empty() || fSizesProvisional)
        CalcFrameSizes();
    TFrameElement::CalcInnerElements();
    if (IsRows)
        return;
    // The block flow has stacked the columns before they moved up beside each other: the
    // set is as tall as its tallest column, not as all of them on top of each other.
    int32_t bottom = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (const TElement* child = Element(i); dynamic_cast<const TFrameElement*>(child))
            bottom = std::max(bottom, child->OuterRect.Bottom);
    ContentHeight = bottom;
    if (!FixedHeight(CalcHeight))
        CalcHeight = OuterDeltaY() + bottom + InnerDeltaY();
}
