#include "html/markup/css/css_style_map.h"

#include "html/markup/strings/case_fold.h"

#include <algorithm>

size_t TCSSStyleMap::TKeyHash::operator()(QStringView key) const noexcept
{
    return LoweredHash(key);
}

bool TCSSStyleMap::TKeyEqual::operator()(QStringView a, QStringView b) const noexcept
{
    return SameLowered(a, b);
}

TCSSStyleMap::TCSSStyleMap() = default;

TCSSStyleMap::~TCSSStyleMap() = default;

void TCSSStyleMap::AddSelector(const QString& Key, TCSSSelector* SL)
{
    TCSSSelectors* list = FindList(Key);
    if (!list) {
        QString key = LoweredText(Key);
        fEntries.push_back({key, std::make_unique<TCSSSelectors>(false)});
        list = fEntries.back().List.get();
        fIndex.emplace(std::move(key), Count() - 1);
    }
    const bool added = Key.size() == 1 && Key[0] == u'*' ? list->DistinctAdd(SL) : (list->Add(SL), true);
    if (added)
        fInOrder.Add(SL);
}

TCSSSelectors* TCSSStyleMap::FindList(QStringView Key) const
{
    const auto it = fIndex.find(Key);
    return it == fIndex.end() ? nullptr : fEntries[it->second].List.get();
}

namespace {

void RemoveSelectorsOf(TCSSSelectors& list, const TCSSSection* SC)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i]->Section == SC)
            list.Delete(i);
}

} // namespace

void TCSSStyleMap::RemoveSection(const TCSSSection* SC)
{
    for (TEntry& e : fEntries)
        RemoveSelectorsOf(*e.List, SC);
    RemoveSelectorsOf(fInOrder, SC);
}

void TCSSStyleMap::Clear()
{
    fIndex.clear();
    fEntries.clear();
    fInOrder.Clear();
}
