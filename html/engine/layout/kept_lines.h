#pragma once

#include <cstdint>

class TElement;
class TFlow;

// What a block keeps of the layout of its inline content for later layouts at other
// widths (a window resized): the lines stay where they are in the flow, and only the
// steps after the children run again.
//
// Such content takes the same lines in a range of widths of its box: its runs of text
// found the widths in which each decision they took by the room left on a line comes out
// the same (TFlow::HoldsFrom; preformatted text breaks at its line feeds only), nothing
// inside follows the viewport or the box's width, no float reaches into the box, and
// nothing inside is generated, right to left, or other than text and plain inline boxes.
// Any content box from Need to Limit wide then gives the same lines, as long as the tree
// and the styles stay (THtDocument::LayoutKeepStamp). The pieces of text keep the room
// their layout found (TTextLine::MaxWidth) and inline boxes the width of the box they
// were laid out in (CalcWidth), which layout reads for blocks only.
struct TKeptLines
{
    uint32_t Stamp = 0;      // the layout stamp the lines hold under; 0: nothing is kept
    uint32_t PlainStamp = 0; // the stamp under which the content was found to be such
    // Any content box from Need to Limit wide gives the same lines.
    int32_t Need = 0;
    int32_t Limit = INT32_MAX;
    // Where the children's layout left the flow: its current line and pen, and its
    // widths (the children's minimums among them).
    int32_t Line = 0;
    int32_t X = 0;
    int32_t ContentWidth = 0;
    int32_t WordWidth = 0;
    // The widest minimum of the children, which the box's own minimum takes.
    int32_t ChildMinWidth = 0;
    // The reach of the content's paint the box kept at the end of that layout
    // (TElement::KeepContentInk), when it kept one.
    int32_t InkTop = 0;
    int32_t InkBottom = 0;
    bool InkKept = false;
    // The box's latest layout took its lines from here (the steps after the children
    // then take the reach of the content from here too).
    bool Taken = false;
};

// Defined beside the layout of text runs, which knows what a run decides by the width.
namespace layout {

// Right after the children of Box were laid out in F (Box's own flow), with the widest
// minimum among them: keeps the lines in F.Kept when later layouts may take them, and
// forgets what was kept otherwise.
void KeepLines(const TElement& Box, TFlow& F, int32_t ChildMinWidth);

// Before the children of Box are laid out in F, its content box set: when the lines F
// keeps hold at this layout, puts F back where the children's layout left it and answers
// true; the children are not laid out again (F.Kept gives their widest minimum width).
bool TakeKeptLines(const TElement& Box, TFlow& F);

} // namespace layout
