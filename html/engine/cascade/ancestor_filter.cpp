#include "html/engine/cascade/ancestor_filter.h"

#include "html/engine/dom/element.h"

#include <algorithm>

namespace {

// Calls f for each space-separated word of the text.
template <class F>
void ForEachWord(QStringView Text, F f)
{
    for (qsizetype start = 0; start < Text.size();) {
        qsizetype end = Text.indexOf(u' ', start);
        if (end < 0)
            end = Text.size();
        if (end > start)
            f(Text.mid(start, end - start));
        start = end + 1;
    }
}

} // namespace

void TAncestorFilter::AddKey(size_t Hash)
{
    for (uint32_t slot : {uint32_t(Hash) & kSlotMask, uint32_t(Hash >> 32) & kSlotMask}) {
        ++fCounts[slot];
        fSlots.push_back(uint16_t(slot));
    }
}

void TAncestorFilter::Push(const TElement& E)
{
    fFrames.push_back(fSlots.size());
    const QStringView tag = E.SelectorTag();
    if (!tag.isEmpty())
        AddKey(SelectorKeyHash(skTag, tag));
    const QStringView id = E.SelectorId();
    if (!id.isEmpty())
        AddKey(SelectorKeyHash(skId, id));
    ForEachWord(E.SelectorClasses(), [this](QStringView word) { AddKey(SelectorKeyHash(skClass, word)); });
}

void TAncestorFilter::Pop()
{
    const size_t start = fFrames.back();
    fFrames.pop_back();
    for (size_t i = start; i < fSlots.size(); ++i)
        --fCounts[fSlots[i]];
    fSlots.resize(start);
}

void TAncestorFilter::Clear()
{
    while (!fFrames.empty())
        Pop();
}
