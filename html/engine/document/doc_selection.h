#pragma once

#include <cstdint>

class TElement;

// The text selection of a document: from a position in one text run to a position in
// another (or the same). The ends keep the order in which the user chose them, so the
// end may stand before the start in document order (a selection made backwards).
struct TDocSelection
{
    TElement* StartElement = nullptr;
    TElement* EndElement = nullptr;
    int32_t StartPos = 0; // character positions inside the start and end runs
    int32_t EndPos = 0;

    // No selection: an end is missing.
    bool Empty() const { return !StartElement || !EndElement; }
    void Clear();
    // Whether E lies between the two ends in document order, both included.
    bool InSelection(const TElement* E) const;
    // Whether the end stands before the start.
    bool Inverted() const;
};
