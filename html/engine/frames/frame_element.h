#pragma once

#include "html/engine/dom/element.h"

#include <cstdint>

class TFlow;
class TFrameSetElement;
class THtStyleSheet;

// A "frame": a block whose size, inside a frame set, is the one the set gives it, and
// whose bottom edge (in a set of rows) or right edge (in a set of columns) the user
// drags to move space between it and the next frame. Its "src" is its content text:
// the engine loads nothing, a host that shows the named document reads that text.
// Outside a frame set it is an ordinary block.
class TFrameElement : public TElement
{
public:
    static THtmlNodeClass NodeClass();

    // The frame set this element is a frame of; null outside one.
    TFrameSetElement* FrameSet() const;

    // Block layout; a frame of a set of columns then moves to its place in the row of
    // columns, at the top of the set.
    void CalcBlock(TFlow* Flow) override;
    // Inside a frame set the size always comes from the set: a row takes the set's
    // width and its frame size, a column its frame size and the set's height.
    bool FixedWidth(int32_t& W) override;
    bool FixedHeight(int32_t& H) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // The cascade, then a grip on the edge that borders the next frame.
    bool CalcStyle(THtStyleSheet* Styles) override;
    // A drag of the grip that changed the user width or height moves the edge in the
    // frame set.
    bool MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex) override;
};
