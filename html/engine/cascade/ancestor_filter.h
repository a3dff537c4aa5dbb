#pragma once

#include "html/markup/css/css_style_map.h"

#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TElement;

// What the ancestors of the element being styled carry (ids, class words, tags), kept as
// a counting Bloom filter while the cascade walks down the tree. Most selectors of a
// large sheet name an ancestor that is not there ("#menu .item", ".list > .row a");
// the filter rejects them without walking up the tree. It may let through a selector
// that then fails the full test, but never rejects one that could match.
class TAncestorFilter
{
public:
    // Adds (removes) the keys of one ancestor; frames nest like the tree walk.
    void Push(const TElement& E);
    void Pop();
    // Empties the filter; a new walk starts.
    void Clear();
    bool Empty() const { return fFrames.empty(); }

    // False when some compound of the filed selector that must match an ancestor (one
    // joined to its right by a descendant or child combinator) names an id, class or tag
    // no ancestor has. Only the keys filed beside the selector are read: a selector with
    // more, rarely let through by these, is left to the full test.
    bool MayMatch(const TFiledSelector& f) const
    {
        for (size_t key : f.Keys)
            if (key != 0 && !HasKey(key))
                return false;
        return true;
    }

private:
    static constexpr size_t kSlotBits = 12;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

    void AddKey(size_t Hash);
    bool HasKey(size_t Hash) const
    {
        return fCounts[uint32_t(Hash) & kSlotMask] != 0 && fCounts[uint32_t(Hash >> 32) & kSlotMask] != 0;
    }

    std::array<uint16_t, size_t(1) << kSlotBits> fCounts{};
    std::vector<uint16_t> fSlots; // the slots raised, frame after frame
    std::vector<size_t> fFrames;  // where each frame's slots start
};
