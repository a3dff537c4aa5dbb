#pragma once

#include <cstdint>

class TElement;

namespace layout {

// Layout walks long lists of children whose objects, styles, texts and lines lie apart on
// the heap. Read only as each child is reached, every one of them waits on memory, and a
// relayout, which measures no text again, does little else. The walk asks for them
// ahead, in stages a child apart, each stage once what it reads should have arrived: the
// objects of the children three places ahead, what the objects two places ahead point
// to (TElement::PrefetchForLayout), the children of the next one
// (TElement::PrefetchChildrenForLayout), and the only child of the one about to be laid
// out (an inline box around a word or two).
class TChildPrefetch
{
public:
    // Before the first child of Parent: the first stages of the first children.
    explicit TChildPrefetch(const TElement& Parent);
    TChildPrefetch(const TChildPrefetch&) = delete;
    TChildPrefetch& operator=(const TChildPrefetch&) = delete;

    // Right before the layout of the child at Index.
    void Before(int32_t Index) const;

private:
    const TElement& fParent;
    const int32_t fCount;
};

} // namespace layout
