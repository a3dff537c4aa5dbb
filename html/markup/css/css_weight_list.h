#pragma once

#include "html/markup/css/css_value.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The matching declarations of one element, sorted by weight; declarations of equal
// weight keep the order in which they were added. The list does not own them.
//
// Keys are 64 bits wide: the selector's 32-bit weight, with the important flag above it
// (CSSDeclarationWeight), so that importance never pushes a weight out of range.
class TCSSWeightList
{
public:
    int32_t AddValue(uint64_t Weight, PCSSValue PValues)
    {
        // After every entry of the same weight: equal weights keep their order.
        const auto at = std::upper_bound(fItems.begin(), fItems.end(), Weight,
                                         [](uint64_t w, const TEntry& e) { return w < e.Weight; });
        return static_cast<int32_t>(fItems.insert(at, {Weight, PValues}) - fItems.begin());
    }
    PCSSValue GetValue(int32_t Index) const { return fItems.at(static_cast<size_t>(Index)).Value; }
    uint64_t GetWeight(int32_t Index) const { return fItems.at(static_cast<size_t>(Index)).Weight; }
    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
    bool Empty() const { return fItems.empty(); }
    void Clear() { fItems.clear(); }

private:
    struct TEntry
    {
        uint64_t Weight;
        PCSSValue Value;
    };
    std::vector<TEntry> fItems;
};

// The cascade key of a declaration: important declarations rank above every normal one
// and among themselves by their selector's weight, taken as an unsigned 32-bit number
// (so the inline weight 0xFF000000 stays the highest).
inline uint64_t CSSDeclarationWeight(int32_t SelectorWeight, bool Important)
{
    return (Important ? uint64_t(1) << 32 : 0) | static_cast<uint32_t>(SelectorWeight);
}
