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
    // no ancestor has (the keys the sheet worked out when it filed the selector; without
    // them, true). The keys filed beside the selector are read first, the selector's own
    // only when it has more.
    bool MayMatch(const TFiledSelector& f) const
    {
        for (uint32_t i = 0; i < TFiledSelector::kKeys; ++i)
            if (f.Keys[i] != 0 && !HasKey(f.Keys[i]))
                return false;
        return MayMatchBeyond(f);
    }

private:
    static constexpr size_t kSlotBits = 12;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

    void AddKey(size_t Hash);
    bool HasKey(size_t Hash) const
    {
        return fCounts[uint32_t(Hash) & kSlotMask] != 0 && fCounts[uint32_t(Hash >> 32) & kSlotMask] != 0;
    }
    bool MayMatchBeyond(const TFiledSelector& f) const;

    std::array<uint16_t, size_t(1) << kSlotBits> fCounts{};
    std::vector<uint16_t> fSlots; // the slots raised, frame after frame
    std::vector<size_t> fFrames;  // where each frame's slots start
};
