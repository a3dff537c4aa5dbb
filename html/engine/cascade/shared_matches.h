#pragma once

#include "html/engine/cascade/entry_slots.h"
#include "html/markup/css/css_weight_list.h"

#include <array>
#include <cstdint>

class TElement;
class THtStyleSheet;

// The declarations matched for elements that selectors cannot tell apart, found once and
// handed to the next of them in one walk of the cascade. Each element of the walk gets
// a context: a number that stands for what selectors see of the element and its
// ancestors (tags, attributes, pseudo-classes). Two elements under parents of one
// context, with the same tag, the same attributes and the same pseudo-classes, have one
// context too and match the same rules: the cells of the rows of a table, the paragraphs
// of a text. A sheet with "+" or "~" makes matches depend on siblings as well; the
// elements are then matched one by one.
class TSharedMatches
{
public:
    // The matches of one element: its normal declarations and those of its ::before
    // and ::after boxes.
    struct TLists
    {
        TCSSWeightList Normal, Before, After;

        void Clear()
        {
            Normal.Clear();
            Before.Clear();
            After.Clear();
        }
    };

    // Forgets every element (a new walk: the sheets or the tree may have changed).
    void Clear();
    // A context no element had yet: for elements matched on their own.
    uint32_t NewContext() { return ++fLastContext; }
    // Whether elements can share what they match against Styles.
    static bool Shareable(const THtStyleSheet* Styles);

    // The lists found for an earlier element that selectors cannot tell from E, whose
    // parent had the context ParentContext, with that element's context; null when none.
    const TLists* Find(const TElement& E, uint32_t ParentContext, uint32_t& Context);
    // Keeps the lists just found for E, whose parent had the context ParentContext;
    // answers E's context.
    uint32_t Add(const TElement& E, uint32_t ParentContext, const TLists& Lists);

    // How many elements took the lists of an earlier one since the last Clear.
    int32_t Taken() const { return fTaken; }

private:
    struct TEntry
    {
        uint32_t ParentContext = 0; // 0: unused
        uint32_t Context = 0;
        const TElement* Sample = nullptr; // the element the lists were found for
        TLists Lists;
        int32_t Taken = 0;
    };
    static bool SameToSelectors(const TElement& A, const TElement& B);

    static constexpr size_t kEntries = 16;
    std::array<TEntry, kEntries> fEntries;
    TFilledSlots fFilled;
    size_t fNext = 0;
    uint32_t fLastContext = 0;
    int32_t fTaken = 0;
};

// How many elements of this thread's last walk of the cascade took the matches of an
// earlier one (for tests and measurements).
int32_t SharedMatchesTakenInLastWalk();
