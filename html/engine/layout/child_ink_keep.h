#pragma once

#include <cstdint>

class TElement;
struct TChildInk;

// Measures the reach of the paint of a box's children as the box's layout places them,
// each right after its own layout, while it is still in the cache: the walk after layout
// (THtDocument::UpdateInkBounds) would read every one of them again, cold. A plain block
// whose place and content nothing can change any more is settled (efInkSettled): its own
// reach and marks are final. Inline content is left to the box's end, when its lines are
// closed (TElement::KeepContentInk); anything else leaves the box to the walk.
// Defined with the walk, in the paint stage.
class TChildInkKeep
{
public:
    // Keeps nothing unless Box is a plain box laid out on screen.
    explicit TChildInkKeep(TElement& Box);
    TChildInkKeep(const TChildInkKeep&) = delete;
    TChildInkKeep& operator=(const TChildInkKeep&) = delete;

    // Right after the layout of Box's child at Index.
    void Add(TElement& Child, int32_t Index);
    // After the last child: hands what was kept to Box for its end (efInkChildrenKept).
    void Close();

private:
    TElement* fBox = nullptr; // null: nothing is kept
    TChildInk* fIndex = nullptr; // the children's reach for the index of a long box
    int32_t fTop;
    int32_t fBottom;
    bool fUnbounded = false;
    bool fFailed = false;
    bool fLeft = false;   // some children are left to the box's end
    int8_t fPlainChain = -1; // whether the box and its ancestors are all plain (-1: not asked yet)

    bool PlainChain();
};

// Layout of an element whose painting is not known (a table) marks the parts of its
// subtree as it finishes with them, while they are in the cache, the way the walk after
// layout would leave them: E and everything inside it reach everywhere and carry no mark.
// Defined with the walk.
void MarkInkUnknown(TElement& E);
// The same for what is left of E's subtree at the end of that layout: a part marked
// already and flagged so (efInkSettled) is passed by, its flag cleared.
void MarkInkUnknownRest(TElement& E);
