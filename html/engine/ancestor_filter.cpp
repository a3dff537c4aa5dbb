#include "html/engine/ancestor_filter.h"

#include "html/engine/element.h"
#include "html/markup/case_fold.h"
#include "html/markup/css_selector.h"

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
}

bool TAncestorFilter::MayMatch(const TCSSSelector& s) const
{
    for (const TCSSSelector* c = &s; c->Parent; c = c->Parent.get()) {
        if (c->Position != spDescendant && c->Position != spChild)
            continue;
        const TCSSSelector& ancestor = *c->Parent;
        if (!ancestor.ID.isEmpty() && !HasKey(KeyHash(kkId, ancestor.ID)))
            return false;
        for (const QString& cls : ancestor.Classes)
            if (!HasKey(KeyHash(kkClass, cls)))
                return false;
        if (!IsAnyTag(ancestor.Tag) && !HasKey(KeyHash(kkTag, ancestor.Tag)))
            return false;
    }
    return true;
}
