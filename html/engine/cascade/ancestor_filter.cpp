#include "html/engine/cascade/ancestor_filter.h"

#include "html/engine/dom/element.h"
#include "html/markup/css/css_selector.h"
#include "html/markup/strings/case_fold.h"

#include <algorithm>

namespace {

// Ids, class words and tags are kept apart: "x" as a class says nothing of an id "x".
enum TKeyKind : size_t { kkId = 0x9E3779B97F4A7C15ull, kkClass = 0xC2B2AE3D27D4EB4Full, kkTag = 0x165667B19E3779F9ull };

size_t KeyHash(TKeyKind Kind, QStringView Text)
{
    size_t h = LoweredHash(Text) ^ Kind;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Table position of a selector: its address spread over the table (addresses are
// aligned, so their low bits say little).
size_t AddressHash(const void* p)
{
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >> 32);
}

bool IsAnyTag(QStringView Tag)
{
    return Tag.isEmpty() || (Tag.size() == 1 && Tag[0] == u'*');
}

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

bool TAncestorFilter::HasKey(size_t Hash) const
{
    return fCounts[uint32_t(Hash) & kSlotMask] != 0 && fCounts[uint32_t(Hash >> 32) & kSlotMask] != 0;
}

void TAncestorFilter::Push(const TElement& E)
{
    fFrames.push_back(fSlots.size());
    const QStringView tag = E.SelectorTag();
    if (!tag.isEmpty())
        AddKey(KeyHash(kkTag, tag));
    const QStringView id = E.SelectorId();
    if (!id.isEmpty())
        AddKey(KeyHash(kkId, id));
    ForEachWord(E.SelectorClasses(), [this](QStringView word) { AddKey(KeyHash(kkClass, word)); });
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
    fTable.clear();
    fTableUsed = 0;
    fKeys.clear();
}

void TAncestorFilter::GrowTable()
{
    std::vector<TRequired> old = std::move(fTable);
    fTable.assign(std::max<size_t>(256, old.size() * 2), TRequired());
    const size_t mask = fTable.size() - 1;
    for (const TRequired& r : old) {
        if (!r.Selector)
            continue;
        size_t i = AddressHash(r.Selector) & mask;
        while (fTable[i].Selector)
            i = (i + 1) & mask;
        fTable[i] = r;
    }
}

const TAncestorFilter::TRequired& TAncestorFilter::Required(const TCSSSelector& s)
{
    if (2 * (fTableUsed + 1) > fTable.size())
        GrowTable();
    const size_t mask = fTable.size() - 1;
    size_t i = AddressHash(&s) & mask;
    for (; fTable[i].Selector; i = (i + 1) & mask)
        if (fTable[i].Selector == &s)
            return fTable[i];
    TRequired& r = fTable[i];
    r.Selector = &s;
    r.Start = uint32_t(fKeys.size());
    for (const TCSSSelector* c = &s; c->Parent; c = c->Parent.get()) {
        if (c->Position != spDescendant && c->Position != spChild)
            continue;
        const TCSSSelector& ancestor = *c->Parent;
        if (!ancestor.ID.isEmpty())
            fKeys.push_back(KeyHash(kkId, ancestor.ID));
        for (const QString& cls : ancestor.Classes)
            fKeys.push_back(KeyHash(kkClass, cls));
        if (!IsAnyTag(ancestor.Tag))
            fKeys.push_back(KeyHash(kkTag, ancestor.Tag));
    }
    r.Count = uint32_t(fKeys.size()) - r.Start;
    ++fTableUsed;
    return r;
}

bool TAncestorFilter::MayMatch(const TCSSSelector& s)
{
    if (!s.Parent)
        return true;
    const TRequired& r = Required(s);
    for (uint32_t k = r.Start; k < r.Start + r.Count; ++k)
        if (!HasKey(fKeys[k]))
            return false;
    return true;
}
